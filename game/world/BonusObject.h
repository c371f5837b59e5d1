#pragma once

#include "engine/core/CallbackList.h"
#include "engine/reflect/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

#include <cstdint>

namespace engine {
class Collider;
class GameObject;
class Outline;
} // namespace engine

namespace game {

// A pickup lying in the level: a coin, a gem or health, from a broken pot or a dying mob.
// It blinks its outline, faster and faster, and goes by itself when its life time is over,
// unless a body that can take it (its kind says which) walks into its trigger first. Either
// way it goes the same way: a 50 ms pulse when vibration is on, and its effect released to
// play on where it was.
class BonusObject : public engine::Component {
    TW_COMPONENT(BonusObject)

public:
    static constexpr float DEFAULT_LIFE_TIME = 5.0f;

    // Every bonus that appears in the level, when it starts, for whoever shows it (the effects).
    static inline engine::CallbackList<const BonusObject&> OnAnyAppear;

    // Removes the bonus with its pulse and effect; only the first call does anything.
    void DestroyObject();
    // Seconds left before the bonus goes by itself.
    float LifeTime() const { return _lifeTime; }
    bool IsGone() const { return _gone; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // The kind's gain for the object that entered; false when that object cannot take it
    // (it lacks the kind's collector), and the bonus stays.
    virtual bool PickUp(engine::GameObject& collector) = 0;
    // "+{0}" with `amount` where the bonus is, when the text pool has a text to spare.
    void ShowAmount(int64_t amount) const;

private:
    engine::Routine Blinking(engine::Ref<engine::Outline> outline);

    float _blinkSpeed = 0.0f;
    float _lifeTime = DEFAULT_LIFE_TIME;
    engine::Ref<engine::Transform> _fx;
    bool _gone = false;
};

} // namespace game
