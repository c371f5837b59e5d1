#pragma once

#include "engine/core/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace game {

// A ranged mob's shot: it flies straight, hurts the first thing it hits (target or not), shows
// a spark there and is gone; unhit, it vanishes after 4 seconds. It flies on during a pause.
class Bullet final : public engine::Component {
    TW_COMPONENT(Bullet)

public:
    static constexpr float LIFE_SECONDS = 4.0f;

    void Initialize(float speed, float damage, engine::Vec3 direction);

    void Reflect(engine::Fields& f) override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    float _speed = 0.0f;
    float _damage = 0.0f;
    engine::Vec3 _direction;
    engine::Ref<engine::Rigidbody> _body;
};

} // namespace game
