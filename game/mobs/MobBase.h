#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "game/map/MobType.h"
#include "game/map/PathCreator.h"

#include <array>

namespace game {

class HealthHandler;

// The base of every mob: its stats, the walk over the grid one cell at a time along paths of
// the path search, the facing, the query for something to attack in range and the death.
// The kinds decide in UpdateBehaviour what to do each physics step.
class MobBase : public engine::Component {
    TW_COMPONENT(MobBase)

public:
    static constexpr int MAX_TARGETS = 15;

    engine::CallbackList<MobBase*> OnMobDestroyed;
    // Every mob's attacks (a blow, a shot, a blast) and deaths, for whoever follows them all
    // (the sound); told inside the call, the mob still in its place.
    static inline engine::CallbackList<MobBase&> OnAnyAttack;
    static inline engine::CallbackList<MobBase&> OnAnyDeath;

    float Health() const { return _health; }
    float Speed() const { return _speed * _speedMultiplier; }
    float Damage() const { return _damage; }
    float Range() const { return _range; }
    MobType Type() const { return _mobType; }
    bool IsDestroyed() const { return _destroyed; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    engine::Transform* TargetAnnoyance() const { return _targetAnnoyance.Get(); }

    void DecreaseHealth(float amount);
    virtual void Die();
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
    void IncreaseParams(float multiplier);
    void MoveOnPath();
    HealthHandler* GetAnnoyance();
    void Move(engine::Transform& main, engine::Transform& target);

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

protected:
    virtual void Initialize() {}
    virtual void UpdateBehaviour(float) {}

    float _speed = 0.0f;
    float _health = 0.0f;
    float _range = 0.0f;
    float _damage = 0.0f;
    engine::Ref<engine::Animator> _animator;
    MobType _mobType = MobType::WALKING;
    engine::LayerMask _annoyanceMask;
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<engine::Transform> _targetAnnoyance;
    float _pathFindingTimer = 0.0f;
    float _speedMultiplier = 1.0f;
    engine::Vec3 _lastPosition;
    engine::Ref<PathCreator> _pathCreator;
    bool _destroyed = false;
    std::array<engine::Collider*, MAX_TARGETS> _colliders{};
    PathCreator::Path _path;

private:
    // The walk to the next cell is over: plan again and go on.
    void Arrived(engine::Transform& main);
};

} // namespace game
