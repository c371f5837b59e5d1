#pragma once

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/mobs/MobBase.h"

namespace game {

// Stops its mob for a while (the axe and trap towers). A new stun replaces a running one.
class StunEffect final : public engine::Component {
    TW_COMPONENT(StunEffect)

public:
    void AddStun(float effectTime);

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Stunning(float effectTime);

    engine::Ref<engine::GameObject> _stunFX;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<MobBase> _mobBase;
};

} // namespace game
