/*
 * Turns announcements from four static callback lists into pooled effects. Awake subscribes and
 * keeps the tokens that OnDestroy needs to unsubscribe; in between, each handler picks a cue,
 * finds its pool and plays a copy on the object concerned. Strike and appearance pools are
 * remembered after their first lookup, while hit and trail pools are looked up each time. The
 * trail alone outlasts its handler: OnWeapon keeps the emitter and the weapon, and LateUpdate
 * moves the first to the second.
 */
#include "game/effects/GameEffects.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/placeable/HealthHandler.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/util/EffectPool.h"
#include "game/world/BonusObject.h"
#include "game/world/EssentialHealthHandler.h"
#include "game/world/TowerBase.h"
#include "game/world/TowerHealthHandler.h"

#include <string>

namespace game {

TW_REGISTER_COMPONENT(GameEffects)

void GameEffects::Awake()
{
    // The lambdas hold this object and the lists are static, so every token taken here must be
    // given back in OnDestroy, or a list would call into a destroyed component.
    _damageToken = HealthHandler::OnAnyDamage.Add([this](HealthHandler& h, float a, bool s) { OnDamage(h, a, s); });
    _strikeToken = TowerBase::OnAnyStrike.Add([this](const TowerBase& tower) { OnStrike(tower); });
    _appearToken = BonusObject::OnAnyAppear.Add([this](const BonusObject& bonus) { OnAppear(bonus); });
    _weaponToken = PlayerAttackSystem::OnAnyWeapon.Add(
        [this](PlayerAttackSystem& p, PlayerAttackSystem::WeaponMoment m) { OnWeapon(p, m); });
}

void GameEffects::OnDestroy()
{
    HealthHandler::OnAnyDamage.Remove(_damageToken);
    TowerBase::OnAnyStrike.Remove(_strikeToken);
    BonusObject::OnAnyAppear.Remove(_appearToken);
    PlayerAttackSystem::OnAnyWeapon.Remove(_weaponToken);
}

void GameEffects::OnDamage(const HealthHandler& receiver, float amount, bool shown)
{
    // Damage that shows no number (wear, upkeep) is no blow to see.
    if (!shown || !(amount > 0.0f)) return;
    // The first matching cast decides the cue, so a handler type derived from another in this
    // chain would have to be tested before it. A receiver of any other type leaves the cue null
    // and plays nothing.
    const char* cue = nullptr;
    if (dynamic_cast<const MobHealthHandler*>(&receiver)) cue = "hit.mob";
    else if (dynamic_cast<const PlayerHealthHandler*>(&receiver)) cue = "hit.player";
    else if (dynamic_cast<const EssentialHealthHandler*>(&receiver)) cue = "hit.essential";
    else if (dynamic_cast<const TowerHealthHandler*>(&receiver)) cue = "hit.tower";
    if (!cue) return;
    if (EffectPool* pool = EffectPool::Find(cue)) pool->PlayOn(receiver.GetTransform());
}

void GameEffects::OnStrike(const TowerBase& tower)
{
    if (EffectPool* pool = KindPool(_strikes, STRIKE, tower.ComponentType())) pool->PlayOn(tower.GetTransform());
}

void GameEffects::OnAppear(const BonusObject& bonus)
{
    const std::string& name = bonus.GetGameObject().Name();
    auto found = _appears.find(name);
    // A failed lookup is remembered too, as a null reference, so a pool has to exist before the
    // first bonus of its name appears.
    if (found == _appears.end()) found = _appears.emplace(name, EffectPool::Find(APPEAR + name)).first;
    if (EffectPool* pool = found->second.Get()) pool->PlayOn(bonus.GetTransform());
}

void GameEffects::OnWeapon(PlayerAttackSystem& player, PlayerAttackSystem::WeaponMoment moment)
{
    using Moment = PlayerAttackSystem::WeaponMoment;
    // A hit leaves the running trail alone; every other moment ends it below, and only a throw
    // starts a new one.
    if (moment == Moment::HIT) return;
    // A trail still fading from the last throw lets go first.
    if (engine::ParticleEmitter* old = _trail.Get()) old->Finish();
    // Both references are cleared before the checks that may return early, so LateUpdate cannot go
    // on moving the finished emitter.
    _trail = nullptr;
    _weapon = nullptr;
    if (moment != Moment::THROWN || !player.Weapon()) return;
    EffectPool* pool = EffectPool::Find(TRAIL);
    PoolParticle* trail = pool ? pool->PlayOn(*player.Weapon()) : nullptr;
    // Without a pool or a copy from it, the throw simply goes without a trail.
    if (!trail) return;
    _trail = trail->GetComponent<engine::ParticleEmitter>();
    _weapon = player.Weapon();
}

void GameEffects::LateUpdate()
{
    engine::ParticleEmitter* trail = _trail.Get();
    const engine::Transform* weapon = _weapon.Get();
    if (!trail || !weapon) return;
    // Particles stay where they were let go, so the emitter following the weapon draws its path.
    trail->GetTransform().SetPosition(weapon->Position());
}

// The cache is keyed by the address of the type's record, so the cue's text is put together only
// on the first call for a type. The prefix is not part of the key, so each cache must be used with
// a single prefix.
EffectPool* GameEffects::KindPool(std::map<const engine::TypeInfo*, engine::Ref<EffectPool>>& cache, const char* prefix,
                                  const engine::TypeInfo& type)
{
    auto found = cache.find(&type);
    if (found == cache.end()) found = cache.emplace(&type, EffectPool::Find(std::string(prefix) + type.Name)).first;
    return found->second.Get();
}

} // namespace game
