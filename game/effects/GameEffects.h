#pragma once

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "game/player/PlayerAttackSystem.h"

#include <map>
#include <string>

namespace engine {
class ParticleEmitter;
class Transform;
struct TypeInfo;
} // namespace engine

namespace game {

class BonusObject;
class EffectPool;
class HealthHandler;
class TowerBase;

// The scene's effects for what the game announces, each a copy from the effect pool of its
// cue (see EffectPool), so nothing is made in play: a hit's flash on the body struck
// ("hit.mob", "hit.player", "hit.essential", "hit.tower"), each tower's strike
// ("strike." + its component type, on the pool's point of the tower), a bonus popping up
// ("appear." + its object's name) and the thrown weapon's trail ("trail.weapon"), which
// follows the weapon until it is caught and then fades out. Visual only: it reads the game
// and changes nothing of it.
class GameEffects final : public engine::Component {
    TW_COMPONENT(GameEffects)

public:
    static constexpr const char* STRIKE = "strike.";
    static constexpr const char* APPEAR = "appear.";
    static constexpr const char* TRAIL = "trail.weapon";

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnDamage(const HealthHandler& receiver, float amount, bool shown);
    void OnStrike(const TowerBase& tower);
    void OnAppear(const BonusObject& bonus);
    void OnWeapon(PlayerAttackSystem& player, PlayerAttackSystem::WeaponMoment moment);
    // The pool of a prefix and a component type, looked up once per type.
    EffectPool* KindPool(std::map<const engine::TypeInfo*, engine::Ref<EffectPool>>& cache, const char* prefix,
                         const engine::TypeInfo& type);

    std::map<const engine::TypeInfo*, engine::Ref<EffectPool>> _strikes;
    std::map<std::string, engine::Ref<EffectPool>, std::less<>> _appears;
    engine::Ref<engine::ParticleEmitter> _trail;
    engine::Ref<engine::Transform> _weapon;
    size_t _damageToken = 0, _strikeToken = 0, _appearToken = 0, _weaponToken = 0;
};

} // namespace game
