#pragma once

#include "engine/core/CallbackList.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/LayerMask.h"
#include "game/world/TowerHealthHandler.h"
#include "game/world/TowerType.h"
#include "game/placeable/WorldObject.h"

#include <array>
#include <span>

namespace game {

class MobHealthHandler;

// The base of every placed tower and of the essentials: attack parameters, the search for
// mobs around the tower, the upgrade multiplier that scales damage and durability, and the
// wear that uses the whole durability up over the tower's life time. Every unpaused physics
// step it pays its wear (unless `_noDegradeHealth`) and then runs its kind's UpdateBehaviour.
class TowerBase : public WorldObject {
    TW_COMPONENT(TowerBase)

public:
    // The size of the query buffer: further mobs in range are not seen in that step.
    static constexpr int MAX_MOBS = 40;

    TowerType Type() const { return _towerType; }
    // Mobs go for every tower but a trap.
    MobTarget AsMobTarget() const override { return _towerType == TowerType::TRAP ? MobTarget::NONE : MobTarget::TOWER; }
    float Damage() const { return _damage; }
    float AttackRange() const { return _attackRange; }
    float CoolDown() const { return _coolDown; }
    float LifeTime() const { return _lifeTime; }
    bool NoDegradeHealth() const { return _noDegradeHealth; }
    const engine::LayerMask& MobMask() const { return _mobMask; }
    // Wear in durability per second, set by LoadParamsUpgrades.
    float DeltaHealth() const { return _deltaHealth; }

    void SetGround(GroundObject* groundObject) override;
    // The kind's behaviour for one physics step of `delta` seconds; nothing here.
    virtual void UpdateBehaviour(float delta);

    // The mob handler of the closest collider on the mob layers within the attack range
    // (full 3D distance from the tower's position to the collider's object); among equal
    // distances the one the physics query lists first. Null when none is in range.
    MobHealthHandler* GetClosestMob();
    // The mob handlers of every collider on the mob layers within the attack range, in the
    // order the physics query lists them (at most MAX_MOBS). Empty when there is none. The
    // view is the tower's own buffer: it holds until the tower's next query and allocates
    // nothing.
    std::span<MobHealthHandler* const> GetMobsAround();
    // Once, when the tower starts: takes the tower's health handler and multiplies damage and
    // durability by the tower's TowerParamsMultiplier (1 without one); the wear becomes the
    // new durability over the life time (none for a life time of 0 or less).
    void LoadParamsUpgrades();

    void Reflect(engine::Fields& f) override;
    void FixedUpdate() override;

    // Every tower's strikes, for whoever follows them all (the sound): told once a strike
    // that reached a mob, inside the call.
    static inline engine::CallbackList<const TowerBase&> OnAnyStrike;

protected:
    void AnnounceStrike() const { OnAnyStrike.Invoke(*this); }

    // Finds the mob colliders in range into `_colliders`; returns how many.
    int QueryMobs();

    bool _noDegradeHealth = false;
    float _damage = 0.0f;
    float _attackRange = 0.0f;
    float _coolDown = 0.3f;
    float _lifeTime = 0.0f;
    TowerType _towerType = TowerType::ATTACK;
    engine::LayerMask _mobMask;
    engine::Ref<TowerHealthHandler> _healthHandler;
    float _deltaHealth = 0.0f;
    std::array<engine::Collider*, MAX_MOBS> _colliders{};

private:
    std::array<MobHealthHandler*, MAX_MOBS> _mobs{};
};

} // namespace game
