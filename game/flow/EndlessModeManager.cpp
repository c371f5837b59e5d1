/*
 * Drives an endless run as a loop of count-downs. StartGenerating arms the clocks and makes the
 * first Spawn; Update then counts down, settles the chosen spawner and calls Spawn again each time
 * the spawn clock runs out, until GameOver clears `_generating`. Spawn and Update share
 * `_currentCreator`, the index of the spawner whose mob is still to come, so Update has to finish
 * with that spawner before Spawn draws another. Kills come in through MobDestroyed, and GameOver
 * turns time and kills into the reward, the statistics and the stored bests.
 */
#include "game/flow/EndlessModeManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/GameObject.h"
#include "game/flow/PlayPhase.h"
#include "engine/scene/Scene.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/services/Progress.h"
#include "game/map/LevelPoint.h"
#include "game/map/MapHandler.h"
#include "game/meta/AnalyticLevelEvent.h"
#include "game/economy/CurrencySystem.h"
#include "game/mobs/MobBase.h"
#include "game/player/CameraConfig.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/ui/GlobalUI.h"
#include "game/util/MovementSystem.h"
#include "game/util/TextFormat.h"
#include "game/util/WholeNumber.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <string>

namespace game {

TW_REGISTER_COMPONENT(EndlessModeManager)

namespace {
constexpr float FADE_SPEED = 8.0f;
constexpr float LOSS_SCALE = 0.8f;
constexpr float LOSS_SCALE_SPEED = 1.0f;

GlobalUI* Hud() { return GlobalUI::instance.Get(); }
engine::SettingsStore& Store() { return engine::Runtime::Instance().Store(); }
} // namespace

void EndlessModeManager::Reflect(engine::Fields& f)
{
    f("_mapHandler", _mapHandler);
    f("_currencySystem", _currencySystem);
    f("_player", _player);
    f("_mobKit", _mobKit);
    // A zero interval would run the spawn clock out on each unpaused frame. The limit on
    // `_minWaveTime` keeps the interval positive after Escalate as well. `_waveTimer` may be 0:
    // escalation then begins at the first reload.
    f("_spawnTimer", _spawnTimer).Above(0);
    f("_waveTimer", _waveTimer).Min(0);
    f("_minWaveTime", _minWaveTime).Above(0);
    f("_paramsMultiplier", _paramsMultiplier).Min(0);
    f("_spawnTimerMultiplier", _spawnTimerMultiplier).Above(0);
    f("_moneyForSecond", _moneyForSecond).Min(0);
}

void EndlessModeManager::Methods(engine::MethodTable& m)
{
    m("StartGenerating", &EndlessModeManager::StartGenerating);
    m("GameOver", &EndlessModeManager::GameOver);
}

// The fraction of a coin is dropped: at 0.5 a second, 9 s earn 4.5 and pay 4.
int32_t EndlessModeManager::Reward(float seconds) const { return TruncateToInt(_moneyForSecond * seconds); }

// ---- Before the first frame --------------------------------------------------------------

void EndlessModeManager::Start()
{
    InitializeCreators();
    if (_player) {
        if (auto* health = _player->GetComponent<PlayerHealthHandler>()) {
            health->OnPlayerDead.Add(WhileAlive(*this, &EndlessModeManager::GameOver));
        }
    }
    GlobalUI* hud = Hud();
    if (hud && hud->FadePanel()) hud->FadePanel()->FadeOut([] {}, FADE_SPEED);
    ShowBest();
    PlacePlayer();
    if (hud) hud->SetActiveTowersPanel(true);
}

void EndlessModeManager::InitializeCreators()
{
    std::vector<EndlessMobCreator*> creators;
    GetGameObject().GetScene().FindObjectsOfType(creators);
    _mobCreators.assign(creators.begin(), creators.end());
    for (EndlessMobCreator* creator : creators) {
        creator->OnMobDestroyed.Add(WhileAlive(*this, &EndlessModeManager::MobDestroyed));
        creator->InitializeCreator();
    }
}

void EndlessModeManager::ShowBest() const
{
    GlobalUI* hud = Hud();
    if (!hud) return;
    // Missing keys read as 0, so a player without a finished run sees zeros.
    hud->UpdateBestStatistics(GlobalUI::FloatToStringTime(Store().GetFloat(Progress::BEST_TIME, 0.0f)),
                              TextFormat::Float(Store().GetFloat(Progress::BEST_MOBS, 0.0f)), "");
}

void EndlessModeManager::PlacePlayer()
{
    if (!_player || !_mapHandler) return;
    std::vector<LevelPoint*> points;
    _mapHandler->GetLevelPoints(points);
    // The first point of the map is the start; with no points the player stays where the scene put
    // it.
    if (!points.empty()) _player->GetTransform().SetPosition(points.front()->GetTransform().Position());
}

// ---- The run -----------------------------------------------------------------------------

void EndlessModeManager::StartGenerating()
{
    // Nothing to spawn from, or a second press of the start control: no run to start.
    if (_generating || _over || _mobCreators.empty() || _mobKit.empty()) return;
    // `_generating` is cleared by GameOver, but `_over` stays set, so one instance plays one run.
    _generating = true;
    // `_stockSpawnTimer` is the interval to reload from, `_currentSpawnTimer` the clock that runs
    // down.
    _currentSpawnTimer = _stockSpawnTimer = _spawnTimer;
    _currentWaveTimer = _waveTimer;
    _currentParamsMultiplier = 1.0f;
    Spawn(_spawnTimer, 1.0f);
    PlayPhase::OnInPlay.Invoke(true);
}

// Needs a non-empty `_mobCreators`, which StartGenerating has checked before either caller gets
// here. The result can still be null, so both callers test it.
EndlessMobCreator* EndlessModeManager::Current() const
{
    return _mobCreators[static_cast<size_t>(_currentCreator)].Get();
}

void EndlessModeManager::Spawn(float timer, float multiplier)
{
    engine::Random& random = engine::Random::Global();
    // Both draws take the list size as their upper end, so neither list may be empty here. The
    // draws are independent of earlier ones: the same spawner can come up twice running.
    _currentCreator = random.Range(0, static_cast<int32_t>(_mobCreators.size()));
    MobBase* mob = _mobKit[static_cast<size_t>(random.Range(0, static_cast<int32_t>(_mobKit.size())))].Get();
    GameEvents::EndlessSpawn(multiplier, timer);
    if (EndlessMobCreator* creator = Current()) creator->StartWave(timer, mob, multiplier);
}

void EndlessModeManager::Update()
{
    // A pause stops all three clocks together, so paused time neither pays nor brings the
    // escalation closer.
    if (!_generating || GameConfig::Pause()) return;
    const float dt = engine::Time::DeltaTime();
    _timer += dt;
    _currentWaveTimer -= dt;
    _currentSpawnTimer -= dt;
    if (GlobalUI* hud = Hud()) hud->UpdateEndlessTimer(Timer());
    EndlessMobCreator* creator = Current();
    // The spawner gets this frame's time before the spawn clock is tested, so a count-down of its
    // own that ends in this frame has already released its mob when Counting() is asked below.
    if (creator) creator->UpdateCreator(dt);
    if (_currentSpawnTimer > 0.0) return;
    // Exactly one mob per spawn, whichever count-down ends first.
    if (creator && creator->Counting()) creator->CreateMob();
    // Reloaded in full, without carrying the overshoot: a clock that ended at -0.01 starts again
    // from 5 s.
    _currentSpawnTimer = _stockSpawnTimer;
    // Spawn comes before Escalate, so this spawn still gets the old values. With 5 s intervals and
    // a 60 s wave timer, the twelfth reload spawns at strength 1.0 and 5 s, and the thirteenth at
    // 1.1 and 4.5 s.
    Spawn(_stockSpawnTimer, _currentParamsMultiplier);
    // This clock is not reloaded, so once it has run out each further reload escalates too.
    if (_currentWaveTimer > 0.0) return;
    Escalate();
}

// Strength adds up from call to call (1.0, 1.1, 1.2), but the interval is worked out from the
// unchanged `_spawnTimer`: 5 x 0.9 gives 4.5 s on the first call and on later ones.
void EndlessModeManager::Escalate()
{
    _currentParamsMultiplier += _paramsMultiplier;
    _stockSpawnTimer = std::max(_spawnTimer * _spawnTimerMultiplier, _minWaveTime);
}

// A mob destroyed after GameOver still raises the count, but the report and the bests have been
// taken by then.
void EndlessModeManager::MobDestroyed(MobBase* /*mob*/) { ++_mobsKilled; }

// ---- The end -----------------------------------------------------------------------------

void EndlessModeManager::GameOver()
{
    if (_over) return;
    // Set before any listener is called, so a call that comes back here from one of them ends at
    // the check above. A death before the start is scored too, with time 0 and no reward, and
    // StartGenerating then refuses to run.
    _over = true;
    PlayPhase::OnInPlay.Invoke(false);
    const float timer = Timer();
    tidewell::analytic::AnalyticLevelEvent::SendEndlessOver(TruncateToInt(timer));
    const int32_t reward = Reward(timer);
    if (GlobalUI* hud = Hud())
        hud->UpdateStatistics(GlobalUI::FloatToStringTime(timer), std::to_string(_mobsKilled), std::to_string(reward));
    if (CameraConfig::instance) CameraConfig::instance->SetDeathMode();
    if (_player && MovementSystem::instance) {
        // The callback looks the HUD up again instead of holding a pointer that might be gone by
        // the time it runs.
        MovementSystem::instance->ScaleTo(_player->GetTransform(), {LOSS_SCALE, LOSS_SCALE, LOSS_SCALE}, LOSS_SCALE_SPEED, [] {
            if (GlobalUI* hud = Hud()) hud->ShowCompletePanel(false);
        });
    }
    StoreBest(timer);
    if (_currencySystem) _currencySystem->AddMoney(static_cast<float>(reward));
    _generating = false;
    GameEvents::EndlessEnd(timer, _mobsKilled);
    // Comes last, so listeners find the money paid, the bests stored and Generating() false.
    OnRunEnded.Invoke({timer, _mobsKilled, reward});
}

void EndlessModeManager::StoreBest(float timer) const
{
    // Only a better run is written; an equal one leaves the store as it is.
    if (Store().GetFloat(Progress::BEST_TIME, 0.0f) < timer) Store().SetFloat(Progress::BEST_TIME, timer);
    // Time and kills are separate records: a shorter run with more kills replaces just the kill
    // count.
    const auto mobs = static_cast<float>(_mobsKilled);
    if (Store().GetFloat(Progress::BEST_MOBS, 0.0f) < mobs) Store().SetFloat(Progress::BEST_MOBS, mobs);
}

} // namespace game
