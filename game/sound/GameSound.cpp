/*
 * Turns the game's announcements into sounds and music layers. Awake resolves the fixed sound
 * names to ids and subscribes to the global events; Start applies the stored settings, starts the
 * music and subscribes to the weapon, the currency and the HUD. Each handler then picks an id,
 * from the names resolved at the start or from a cache filled on first use, and plays it either
 * plainly or at the position of a component. LateUpdate moves the listener, and OnDestroy removes
 * the subscriptions, whose callbacks hold a raw pointer to this component.
 */
#include "game/sound/GameSound.h"

#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/UiEvents.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/ui/GlobalUI.h"
#include "game/world/DummyTower.h"
#include "game/world/EssentialHealthHandler.h"
#include "game/world/TowerBase.h"
#include "game/world/TowerHealthHandler.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(GameSound)

namespace {

engine::AudioService& Audio() { return engine::Runtime::Instance().Audio(); }

// The named field of an event, or null.
const GameEvents::Field* FieldOf(std::span<const GameEvents::Field> fields, std::string_view name)
{
    for (const GameEvents::Field& field : fields) {
        if (name == field.Name) return &field;
    }
    return nullptr;
}

// The type must be exactly the one the field holds, as nothing is converted: a strength written as
// a double and asked for as a float gives the fallback, just as a missing field does.
template <class T>
T ValueOf(std::span<const GameEvents::Field> fields, std::string_view name, T fallback)
{
    const GameEvents::Field* field = FieldOf(fields, name);
    if (!field) return fallback;
    if (const auto* v = std::get_if<T>(&field->Value)) return *v;
    return fallback;
}

// Sounds played for an event of the log, by its name.
const std::map<std::string_view, std::vector<const char*>>& EventSounds()
{
    // Awake resolves the names listed here by walking this map, so a new entry needs no other
    // change to be played.
    static const std::map<std::string_view, std::vector<const char*>> sounds = {
        {GameEvents::WAVES_END, {"stage.won", "portal.open"}},
        {GameEvents::STAGE_COMPLETE, {"portal.enter"}},
        {GameEvents::STAGE_FAILED, {"stage.lost"}},
        {GameEvents::TOWER_PLACED, {"tower.place"}},
        {GameEvents::TOWER_DESTROYED, {"tower.fall"}},
        {GameEvents::POT_BROKEN, {"pot.break"}},
    };
    return sounds;
}

} // namespace

void GameSound::Reflect(engine::Fields& f)
{
    f("_music", _music);
    f("_layerAtGroup", _layerAtGroup);
    f("_layerAtStrength", _layerAtStrength);
    f("_fadeSeconds", _fadeSeconds).Min(0);
    f("_countdownTicks", _countdownTicks).Min(0);
    f("_cameraRig", _cameraRig);
    f("_player", _player);
    f("_currency", _currency);
}

void GameSound::Awake()
{
    // A fixed name played by a handler must be in this list or in EventSounds, otherwise Named
    // returns an empty id for it. Resolving comes before Subscribe so that the first event already
    // finds its sound.
    const engine::AudioService& audio = Audio();
    for (const char* name : {"hit.mob", "hit.player", "hit.tower", "hit.essential", "boomerang.throw", "boomerang.hit",
                             "boomerang.catch", "countdown.tick", "ui.tap", "ui.purchase", "ui.denied"})
        _named.emplace(name, audio.Find(name));
    for (const auto& [event, names] : EventSounds()) {
        for (const char* name : names) _named.emplace(name, audio.Find(name));
    }
    Subscribe();
}

void GameSound::Start()
{
    engine::AudioService& audio = Audio();
    // The mute and the volumes are set before the music starts, so that it begins at the player's
    // settings.
    audio.SetMuted(!Progress::SoundOn());
    audio.SetSoundVolume(Progress::SoundVolume());
    audio.SetMusicVolume(Progress::MusicVolume());
    // Music starts with one layer; OnGameEvent raises or lowers the number later. A missing track
    // is only logged, and the other sounds work without it.
    if (!_music.empty() && !audio.StartMusic(_music, 1, _fadeSeconds))
        engine::Log::Write("GameSound: no music track \"" + _music + "\" in " + engine::SoundBank::FILE);
    if (_player) _weaponToken = _player->OnWeapon.Add([this](PlayerAttackSystem::WeaponMoment m) { OnWeapon(m); });
    if (_currency) _moneyToken = _currency->OnMoneyDecreased.Add([this] { OnMoneyDecreased(); });
    _hud = GlobalUI::instance;
    if (_hud) _countdownToken = _hud->OnCountdownSecond.Add([this](int32_t second) { OnCountdown(second); });
}

void GameSound::OnDestroy() { Unsubscribe(); }

// Every token stored here needs its Remove in Unsubscribe, because the lambdas capture this and
// must not outlive the component.
void GameSound::Subscribe()
{
    _eventToken = GameEvents::OnEvent.Add([this](std::string_view e, std::span<const GameEvents::Field> f) { OnGameEvent(e, f); });
    _damageToken = HealthHandler::OnAnyDamage.Add([this](HealthHandler& h, float a, bool s) { OnDamage(h, a, s); });
    _attackToken = MobBase::OnAnyAttack.Add(
        [this](MobBase& mob) { PlayAt(KindSound(_mobAttack, MOB_ATTACK, mob.ComponentType()), mob); });
    _deathToken = MobBase::OnAnyDeath.Add(
        [this](MobBase& mob) { PlayAt(KindSound(_mobDeath, MOB_DEATH, mob.ComponentType()), mob); });
    _strikeToken = TowerBase::OnAnyStrike.Add([this](const TowerBase& tower) {
        PlayAt(KindSound(_towerStrike, TOWER_STRIKE, tower.ComponentType()), tower);
    });
    _tapToken = engine::UiEvents::OnTap.Add([this](const engine::Component&, bool accepted) { OnTap(accepted); });
}

void GameSound::Unsubscribe()
{
    GameEvents::OnEvent.Remove(_eventToken);
    HealthHandler::OnAnyDamage.Remove(_damageToken);
    MobBase::OnAnyAttack.Remove(_attackToken);
    MobBase::OnAnyDeath.Remove(_deathToken);
    TowerBase::OnAnyStrike.Remove(_strikeToken);
    engine::UiEvents::OnTap.Remove(_tapToken);
    // These three were added to particular objects in Start, so they are removed from the same
    // ones, and skipped where the reference is empty.
    if (_player) _player->OnWeapon.Remove(_weaponToken);
    if (_currency) _currency->OnMoneyDecreased.Remove(_moneyToken);
    if (_hud) _hud->OnCountdownSecond.Remove(_countdownToken);
}

void GameSound::LateUpdate()
{
    if (!_cameraRig) return;
    const engine::Transform& rig = _cameraRig->GetTransform();
    // Hearing is centred on the followed target rather than on the rig, which stands in only while
    // there is no target. The direction still comes from the rig: its local x axis turned into
    // world space.
    const engine::Vec3 heard = _cameraRig->FollowingTarget ? _cameraRig->FollowingTarget->Position() : rig.Position();
    Audio().SetListener(heard, rig.Rotation() * engine::Vec3{1.0f, 0.0f, 0.0f});
}

void GameSound::OnGameEvent(std::string_view event, std::span<const GameEvents::Field> fields)
{
    if (const auto it = EventSounds().find(event); it != EventSounds().end()) {
        for (const char* name : it->second) Play(Named(name));
    } else if (event == GameEvents::BONUS_COLLECTED) {
        const auto bonus = ValueOf<std::string_view>(fields, "bonus", {});
        // The map compares with std::less<>, so a string_view is looked up without building a
        // string; one is made only for a bonus met for the first time. The result of Find is kept
        // whatever it is, so each name is asked for once.
        auto found = _pickups.find(bonus);
        if (found == _pickups.end())
            found = _pickups.emplace(std::string(bonus), Audio().Find(PICKUP + std::string(bonus))).first;
        Play(found->second);
    } else if (event == GameEvents::GROUP_START) {
        const auto index = ValueOf<int64_t>(fields, "index", 0);
        // One base layer plus one for each threshold reached: with thresholds 2 and 5, group 0
        // plays 1 layer, group 2 plays 2 and group 5 plays 3. The thresholds are counted, so they
        // need not be sorted.
        PlayMusicLayers(1 + static_cast<int>(std::count_if(_layerAtGroup.begin(), _layerAtGroup.end(),
                                                           [index](int32_t from) { return index >= from; })));
    } else if (event == GameEvents::ENDLESS_SPAWN) {
        const float strength = ValueOf<float>(fields, "strength", 1.0f);
        // The same count over strengths: with thresholds 2.0 and 4.0, a strength of 3.0 plays 2
        // layers. It is recomputed for each spawn, so a weaker one lowers the number again.
        PlayMusicLayers(1 + static_cast<int>(std::count_if(_layerAtStrength.begin(), _layerAtStrength.end(),
                                                           [strength](float from) { return strength >= from; })));
    }
}

void GameSound::PlayMusicLayers(int layers)
{
    if (!_music.empty()) Audio().SetMusicLayers(layers, _fadeSeconds);
}

void GameSound::OnDamage(HealthHandler& receiver, float amount, bool shown)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!shown || !(amount > 0.0f)) return;
    const char* name = nullptr;
    // The receiver's class chooses the sound, and a kind not listed here stays silent.
    if (dynamic_cast<MobHealthHandler*>(&receiver)) name = "hit.mob";
    else if (dynamic_cast<PlayerHealthHandler*>(&receiver)) name = "hit.player";
    else if (dynamic_cast<EssentialHealthHandler*>(&receiver)) name = "hit.essential";
    else if (dynamic_cast<TowerHealthHandler*>(&receiver)) {
        // The dummy's whole job is to be struck: its strike is the blow it takes.
        if (const auto* dummy = receiver.GetComponent<DummyTower>()) {
            // Shares the strike cache with the towers' own strikes, so the dummy's sound is named
            // by its component type like theirs.
            PlayAt(KindSound(_towerStrike, TOWER_STRIKE, dummy->ComponentType()), receiver);
            return;
        }
        name = "hit.tower";
    }
    if (name) PlayAt(Named(name), receiver);
}

void GameSound::OnWeapon(PlayerAttackSystem::WeaponMoment moment)
{
    // Indexed by the numeric value of the moment, so the names must keep the order and number of
    // WeaponMoment's enumerators.
    static constexpr const char* NAMES[] = {"boomerang.throw", "boomerang.hit", "boomerang.catch"};
    if (_player) PlayAt(Named(NAMES[static_cast<int>(moment)]), *_player);
}

void GameSound::OnCountdown(int32_t second)
{
    // With 3 ticks, seconds 3, 2 and 1 sound while 4 and 0 do not; a setting of 0 silences the
    // countdown.
    if (second > 0 && second <= _countdownTicks) Play(Named("countdown.tick"));
}

// Any decrease of the balance counts as a purchase here, since the event carries no reason.
void GameSound::OnMoneyDecreased() { Play(Named("ui.purchase")); }

void GameSound::OnTap(bool accepted) { Play(Named(accepted ? "ui.tap" : "ui.denied")); }

GameSound::SoundId GameSound::Named(std::string_view name) const
{
    const auto it = _named.find(name);
    return it == _named.end() ? SoundId{} : it->second;
}

// The cache is keyed by the type alone, not by the prefix, so each prefix needs a map of its own;
// sharing one between attack and death would return whichever sound was looked up first.
GameSound::SoundId GameSound::KindSound(std::map<const engine::TypeInfo*, SoundId>& cache, const char* prefix,
                                        const engine::TypeInfo& type)
{
    const auto it = cache.find(&type);
    if (it != cache.end()) return it->second;
    return cache.emplace(&type, Audio().Find(std::string(prefix) + type.Name)).first->second;
}

void GameSound::Play(SoundId sound) { Audio().Play(sound); }

void GameSound::PlayAt(SoundId sound, const engine::Component& where)
{
    // The position is read once, at the moment of the call.
    Audio().PlayAt(sound, where.GetTransform().Position());
}

} // namespace game
