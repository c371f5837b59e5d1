#pragma once

#include "engine/audio/AudioService.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/services/GameEvents.h"
#include "game/player/PlayerAttackSystem.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace engine {
struct TypeInfo;
}

namespace game {

class CameraController;
class CurrencySystem;
class GlobalUI;
class HealthHandler;
class MobBase;
class TowerBase;

// The scene's sound. It plays the scene's music and, for what the game announces (the event
// log, every hit, mob attack and death, tower strike, the weapon's moments, the countdown,
// UI taps and purchases), the sound named after it in sounds/sounds.json, placed where it
// happened as heard from the camera's target. Music layers join as the stage's groups start
// (`_layerAtGroup`: the group index from which each further layer plays) or as the endless
// spawns grow stronger (`_layerAtStrength`). The settings come from the progress store.
class GameSound final : public engine::Component {
    TW_COMPONENT(GameSound)

public:
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The sound names the game plays, by what announces them: the fixed ones, and the prefixes
    // that a mob's or tower's component type completes ("mob.death." + "KamikazeMob").
    static constexpr const char* MOB_ATTACK = "mob.attack.";
    static constexpr const char* MOB_DEATH = "mob.death.";
    static constexpr const char* TOWER_STRIKE = "tower.strike.";
    static constexpr const char* PICKUP = "pickup.";

private:
    using SoundId = engine::AudioService::SoundId;

    void OnGameEvent(std::string_view event, std::span<const GameEvents::Field> fields);
    void OnDamage(HealthHandler& receiver, float amount, bool shown);
    void OnWeapon(PlayerAttackSystem::WeaponMoment moment);
    void OnCountdown(int32_t second);
    void OnMoneyDecreased();
    void OnTap(bool accepted);
    void PlayMusicLayers(int layers);
    // A fixed sound, resolved when the component woke (empty for a name the bank lacks).
    SoundId Named(std::string_view name) const;
    // The sound of a prefix and a component type, looked up once per type.
    SoundId KindSound(std::map<const engine::TypeInfo*, SoundId>& cache, const char* prefix, const engine::TypeInfo& type);
    void Play(SoundId sound);
    void PlayAt(SoundId sound, const engine::Component& where);
    void Subscribe();
    void Unsubscribe();

    std::string _music;
    std::vector<int32_t> _layerAtGroup;
    std::vector<float> _layerAtStrength;
    float _fadeSeconds = 1.5f;
    int32_t _countdownTicks = 3;
    engine::Ref<CameraController> _cameraRig;
    engine::Ref<PlayerAttackSystem> _player;
    engine::Ref<CurrencySystem> _currency;

    engine::Ref<GlobalUI> _hud;
    std::map<std::string, SoundId, std::less<>> _named;
    std::map<std::string, SoundId, std::less<>> _pickups; // by the bonus's name
    std::map<const engine::TypeInfo*, SoundId> _mobAttack, _mobDeath, _towerStrike;
    size_t _eventToken = 0, _damageToken = 0, _attackToken = 0, _deathToken = 0, _strikeToken = 0, _tapToken = 0;
    size_t _weaponToken = 0, _countdownToken = 0, _moneyToken = 0;
};

} // namespace game
