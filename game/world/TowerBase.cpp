/*
 * Gives towers their upgraded stats, steady wear and mob queries. LoadParamsUpgrades must run
 * before wear can begin, as it finds the health handler and works out the wear rate. FixedUpdate
 * then applies wear and calls UpdateBehaviour, where derived towers act. Both mob queries share
 * one collider buffer.
 */
#include "game/world/TowerBase.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/services/GameConfig.h"
#include "game/economy/TowerParamsMultiplier.h"
#include "game/mobs/MobHealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(TowerBase)

void TowerBase::Reflect(engine::Fields& f)
{
    WorldObject::Reflect(f);
    f("_noDegradeHealth", _noDegradeHealth);
    f("_damage", _damage).Min(0);
    f("_attackRange", _attackRange).Min(0);
    f("_coolDown", _coolDown).Min(0);
    f("_lifeTime", _lifeTime).Min(0);
    f("_towerType", _towerType);
    f("_mobMask", _mobMask);
}

void TowerBase::SetGround(GroundObject* groundObject) { WorldObject::SetGround(groundObject); }

void TowerBase::UpdateBehaviour(float) {}

void TowerBase::LoadParamsUpgrades()
{
    _healthHandler = GetComponent<TowerHealthHandler>();
    const auto* upgrade = GetComponent<TowerParamsMultiplier>();
    const float m = upgrade ? upgrade->Multiplier() : 1.0f;
    // Scaled in place, so a second call would multiply the stats again.
    _damage *= m;
    _durability *= m;
    // Durability 100 over a lifetime of 50 wears 2 per second. A multiplier of 1.5 makes that 150
    // and 3, so wear alone still takes 50 seconds. A lifetime of 0 means no wear.
    _deltaHealth = _lifeTime > 0.0f ? _durability / _lifeTime : 0.0f;
}

void TowerBase::FixedUpdate()
{
    // Pausing stops both the wear and the tower's behaviour.
    if (GameConfig::Pause()) return;
    const float step = engine::Time::DeltaTime();
    // Wear shows no number; it keeps the health bar up for the tower's whole life.
    if (!_noDegradeHealth && _healthHandler) _healthHandler->DoDamage(step * _deltaHealth, false);
    UpdateBehaviour(step);
}

int TowerBase::QueryMobs()
{
    return engine::Physics::OverlapSphere(GetTransform().Position(), _attackRange, _colliders.data(), MAX_MOBS,
                                          _mobMask);
}

MobHealthHandler* TowerBase::GetClosestMob()
{
    const int count = QueryMobs();
    if (count == 0) return nullptr;
    const engine::Vec3 position = GetTransform().Position();
    int best = 0;
    float bestDistance = engine::Vec3::SqrDistance(position, _colliders[0]->GetTransform().Position());
    for (int i = 1; i < count; ++i) {
        const float distance = engine::Vec3::SqrDistance(position, _colliders[static_cast<size_t>(i)]->GetTransform().Position());
        if (distance < bestDistance) { // strictly: the first listed wins a tie
            best = i;
            bestDistance = distance;
        }
    }
    // Null when the nearest collider has no MobHealthHandler; the next nearest is not tried.
    return _colliders[static_cast<size_t>(best)]->GetComponent<MobHealthHandler>();
}

// The span views this tower's own buffer, so the next call overwrites it. Entries can be null, and
// callers must check them.
std::span<MobHealthHandler* const> TowerBase::GetMobsAround()
{
    const int count = QueryMobs();
    for (int i = 0; i < count; ++i)
        _mobs[static_cast<size_t>(i)] = _colliders[static_cast<size_t>(i)]->GetComponent<MobHealthHandler>();
    return {_mobs.data(), static_cast<size_t>(count)};
}

} // namespace game
