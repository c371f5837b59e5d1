/*
 * Runs a stage from set-up to its end. Awake settles the level and stage and has the map built,
 * Start readies the HUD and the tower choice, and StartStage collects the spawners, points and
 * essentials of that map. From there callbacks carry control: each destroyed mob lowers a shared
 * count, an emptied group starts the next index, and a count of zero runs WavesEnd, which pays and
 * saves. CompleteStage and StageFailed share `_ended`, so the first to come settles the stage.
 * WavesEnd moves the level and stage fields on, so reports use the copies taken in Awake.
 */
#include "game/flow/StageManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "game/flow/BootManager.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/services/Progress.h"
#include "game/map/LevelPoint.h"
#include "game/map/MapHandler.h"
#include "game/meta/AnalyticLevelEvent.h"
#include "game/economy/CurrencySystem.h"
#include "game/flow/PlayPhase.h"
#include "game/flow/PlayerTowersManager.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/mobs/MobCreator.h"
#include "game/player/CameraConfig.h"
#include "game/player/CameraController.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/ui/GlobalUI.h"
#include "game/world/EnterTrigger.h"
#include "game/util/MovementSystem.h"
#include "game/util/ParallelActionSystem.h"
#include "game/world/EssentialController.h"
#include "game/world/EssentialHealthHandler.h"
#include "game/world/EssentialObject.h"
#include "game/world/PortalObject.h"
#include "game/world/TutorialObject.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <string>

namespace game {

TW_REGISTER_COMPONENT(StageManager)

namespace {
constexpr float FADE_SPEED = 8.0f;
constexpr float HEALTH_PER_PASS = 0.75f;
constexpr float LEVEL_ZERO_MULTIPLIER = 0.5f;
constexpr float PORTAL_SHOW_SECONDS = 1.5f;
constexpr float OPENED_PORTAL_SHOW_SECONDS = 1.0f;
constexpr float ESSENTIAL_SHOW_SECONDS = 1.0f;
constexpr float ESSENTIAL_LOSS_DELAY = 1.0f;
constexpr float LOSS_SCALE = 0.8f;
constexpr float LOSS_SCALE_SPEED = 1.0f;
constexpr float END_TURN_SPEED = 10.0f;
constexpr const char* DANCE_TRIGGER = "WaveDance";

float SecondsSinceLoad() { return static_cast<float>(engine::Time::TimeSinceLevelLoad()); }
// Drops the fraction, so 59.9 seconds count as 59. Only the analytics events take this form; the
// statistics and the report keep the float.
int32_t WholeSecondsSinceLoad() { return static_cast<int32_t>(engine::Time::TimeSinceLevelLoad()); }

// Fetched anew at each use, and callers test it for null, so a scene without a HUD can still run a
// stage.
GlobalUI* Hud() { return GlobalUI::instance.Get(); }
} // namespace

// The level and stage are exposed as well: a nonzero value set here wins over the saved progress
// in Awake.
void StageManager::Reflect(engine::Fields& f)
{
    f("_levelData", _levelData);
    f("_towersManager", _towersManager);
    f("_towerSelectionManager", _towerSelectionManager);
    f("_currencySystem", _currencySystem);
    f("_player", _player);
    f("_camera", _camera);
    f("_mapHandler", _mapHandler);
    f("_currentLevel", _currentLevel);
    f("_currentStage", _currentStage);
    f("_moneyForLevel", _moneyForLevel);
    f("_startLevelReward", _startLevelReward);
}

void StageManager::Methods(engine::MethodTable& m)
{
    m("StartStage", &StageManager::StartStage);
    m("CompleteStage", &StageManager::CompleteStage);
    m("NextStage", &StageManager::NextStage);
    m("LoadHub", &StageManager::LoadHub);
}

// Gives 0 when no level data is bound, so a caller has to test the result before dividing by it or
// taking a remainder.
int32_t StageManager::LevelCount() const { return _levelData ? _levelData->CountLevels() : 0; }

int32_t StageManager::GetRepeatLevelsCount() const
{
    const int32_t count = LevelCount();
    // Whole division: with 12 levels, levels 0 to 11 give 0, levels 12 to 23 give 1, and level 24
    // gives 2.
    return count > 0 ? _currentLevel / count : 0;
}

float StageManager::ParamsMultiplier() const
{
    // Tested first because the formula below would give level 0 a multiplier of 1. With 12 levels,
    // level 5 gets 1, level 12 gets 2 and level 24 gets 3.
    if (_currentLevel == 0) return LEVEL_ZERO_MULTIPLIER;
    return static_cast<float>(GetRepeatLevelsCount() + 1);
}

// ---- Set-up ------------------------------------------------------------------------------

void StageManager::Awake()
{
    // Zero doubles as "not set", and the two fields are tested apart: a component set to level 3
    // and stage 0 plays level 3 at the saved stage.
    if (_currentLevel == 0) _currentLevel = Progress::CurrentLevel();
    if (_currentStage == 0) _currentStage = Progress::CurrentStage();
    _playedLevel = _currentLevel;
    _playedStage = _currentStage;

    const int32_t count = LevelCount();
    if (_mapHandler && count > 0) {
        // Only the layout wraps around: with 12 levels, level 14 uses the layout of level 2, while
        // `_currentLevel` stays 14 for the reward and the multiplier. The prefab has to be set
        // before Initialize, and the marks can be searched for only after it.
        _mapHandler->SetLevelPrefab(_levelData->GetStage(_currentLevel % count, _currentStage));
        _mapHandler->Initialize();
        if (_currentLevel != 0) RemoveTutorialMarks();
    }
    if (!_player) return;
    auto* health = _player->GetComponent<PlayerHealthHandler>();
    if (!health) return;
    health->OnPlayerDead.Add(WhileAlive(*this, &StageManager::StageFailed));
    // The first pass adds nothing; after two full passes the player gains 2 * 0.75 = 1.5.
    health->IncreaseHealthBy(static_cast<float>(GetRepeatLevelsCount()) * HEALTH_PER_PASS);
}

void StageManager::RemoveTutorialMarks() const
{
    // Past level 0 the stage starts its spawners and essentials itself. A mark left on a
    // repeated first level's layout would start the index-0 spawners again once they are
    // done, releasing more mobs than the stage counts, and send the essentials off again.
    std::vector<TutorialObject*> marks;
    _mapHandler->FindInLevel(marks);
    for (TutorialObject* mark : marks) mark->GetGameObject().SetActive(false);
}

void StageManager::Start()
{
    GlobalUI* hud = Hud();
    if (hud) {
        if (Fader* fader = hud->FadePanel()) fader->FadeOut([] {}, FADE_SPEED);
        // Both values count from zero and the caption from one, so level 0, stage 2 is shown as 1
        // and 3.
        hud->SetLevel(_currentLevel + 1, _currentStage + 1);
    }
    // Matches the saved choice against the tower panels that exist by now, so they must have been
    // added before this call. It runs before the panel is shown, which then opens with the choice
    // already marked.
    if (_towerSelectionManager) _towerSelectionManager->LoadInventory();
    if (hud) hud->SetActiveTowersPanel(true);
}

void StageManager::StartStage()
{
    // A second press of the start control would count the stage's mobs twice.
    if (_started) return;
    // Nothing sets this back to false, so one component plays one stage; the next stage needs a
    // new one.
    _started = true;
    PlayPhase::OnInPlay.Invoke(true);
    GameEvents::StageStart(_currentLevel, _currentStage);
    InitializeMobCreators();
    InitializeLevelPoints();
    tidewell::analytic::AnalyticLevelEvent::SendStart(_currentLevel, _currentStage);
}

// Fills two lists with different lives. `_creators` keeps every spawner for the whole stage,
// sorted by index, and is what groups are started from. `_creatorDatas` holds the mobs each
// spawner has left and loses an entry when a spawner is emptied, which tells when a group is done.
void StageManager::InitializeMobCreators()
{
    _creatorDatas.clear();
    _creators.clear();
    if (!_mapHandler) return;
    std::vector<MobCreator*> spawners;
    _mapHandler->FindInLevel(spawners);
    const float multiplier = ParamsMultiplier();
    // Every spawner is counted and hooked before one is started below, so an early kill cannot
    // bring the count to zero while other spawners are still uncounted.
    for (MobCreator* spawner : spawners) {
        _creators.emplace_back(spawner);
        const int32_t mobs = spawner->GetMobsCount();
        _mobsCount += mobs;
        spawner->SetParamsMultiplier(multiplier);
        spawner->OnMobDestroyed.Add(WhileAlive(*this, &StageManager::MobDestroyed));
        _creatorDatas.push_back({engine::Ref<MobCreator>(spawner), mobs});
    }
    // Stays fixed while `_mobsCount` falls, so the difference is the number killed: 40 here and 15
    // left means 25.
    _levelMobsCount = _mobsCount;

    // An exchange sort by index: two spawners of equal index are never swapped with each
    // other, though swaps with others may still change their order.
    for (size_t i = 0; i < _creators.size(); ++i) {
        // After each outer step, position i holds the lowest index of the rest. Indices 2, 0, 1
        // become 0, 2, 1 after the first step and 0, 1, 2 after the second.
        for (size_t j = i; j < _creators.size(); ++j) {
            if (_creators[i]->Index() > _creators[j]->Index()) std::swap(_creators[i], _creators[j]);
        }
    }
    // The emptiness test also guards front() below. The first group is whatever index is lowest,
    // which need not be 0.
    if (_creators.empty() || _currentLevel == 0) return;
    StartGroup(_creators.front()->Index(), true);
}

// Looks through the whole list, so it does not depend on the sorting. A result of 0 means that no
// spawner has this index; no event is sent then, and MobDestroyed shows no countdown.
int32_t StageManager::StartGroup(int32_t index, bool startDelay)
{
    int32_t started = 0;
    for (const engine::Ref<MobCreator>& creator : _creators) {
        if (!creator || creator->Index() != index) continue;
        creator->StartGeneration(startDelay);
        ++started;
    }
    if (started > 0) GameEvents::GroupStart(index);
    return started;
}

// The points are handled first because the later steps use their results: the protect panel and
// the camera need the end portal, and the camera is placed where the player stands after the move
// to the start point.
void StageManager::InitializeLevelPoints()
{
    if (!_mapHandler) return;
    std::vector<LevelPoint*> points;
    _mapHandler->GetLevelPoints(points);
    for (LevelPoint* point : points) {
        if (point->PointType() == LevelTypePoint::END_POINT) {
            _endPortal = point->GetComponent<PortalObject>();
            // Closed here whatever state the layout gave it; WavesEnd opens it.
            if (_endPortal) _endPortal->SetActivePortal(false);
            if (auto* trigger = point->GetComponent<EnterTrigger>()) {
                trigger->OnActivated.AddListener(WhileAlive(*this, &StageManager::CompleteStage));
            }
        } else if (point->PointType() == LevelTypePoint::START_POINT && _player) {
            _player->GetTransform().SetPosition(point->GetTransform().Position());
        }
    }

    std::vector<EssentialObject*> essentials;
    _mapHandler->FindInLevel(essentials);
    for (EssentialObject* essential : essentials) {
        essential->OnObjectDestroyed.Add(WhileAlive(*this, &StageManager::EssentialDestroyed));
    }
    std::vector<EssentialController*> controllers;
    _mapHandler->FindInLevel(controllers);
    // Kept on level 0 too, where they are not set moving here, because WavesEnd completes them on
    // every level.
    _essentials.assign(controllers.begin(), controllers.end());
    if (_currentLevel != 0) {
        for (EssentialController* controller : controllers) controller->StartMoving();
    }

    if (GlobalUI* hud = Hud()) {
        std::vector<engine::Transform*> keepClearOf;
        for (EssentialObject* essential : essentials) keepClearOf.push_back(&essential->GetTransform());
        if (_endPortal) keepClearOf.push_back(&_endPortal->GetTransform());
        hud->ShowProtectPanel(keepClearOf);
    }
    if (_camera && _player) {
        _camera->GetTransform().SetPosition(_player->GetTransform().Position());
        if (_endPortal) _camera->Show(_endPortal->GetTransform(), PORTAL_SHOW_SECONDS);
    }
}

// ---- Running -----------------------------------------------------------------------------

void StageManager::MobDestroyed(MobBase* /*mobBase*/, MobCreator* mobCreator)
{
    // The last mob of the stage returns before the group bookkeeping, since no group can follow
    // it. For the others, take two spawners of index 0 with two mobs and one mob, and a third of
    // index 1. When the first has lost both mobs its record goes, but the second still holds the
    // group open; once its mob falls too, index 1 starts.
    --_mobsCount;
    if (_mobsCount <= 0) {
        // A stage already lost stays lost: no reward and no advance after its loss was saved.
        if (!_ended) WavesEnd();
        return;
    }
    const auto record = std::find_if(_creatorDatas.begin(), _creatorDatas.end(),
                                     [mobCreator](const CreatorData& d) { return d.Creator == mobCreator; });
    if (record == _creatorDatas.end()) return;
    if (--record->ActiveMobs > 0) return;
    _creatorDatas.erase(record);
    const int32_t index = mobCreator->Index();
    const bool groupLeft = std::any_of(_creatorDatas.begin(), _creatorDatas.end(), [index](const CreatorData& d) {
        return d.Creator && d.Creator->Index() == index;
    });
    if (groupLeft) return;
    // Only the very next index is tried, so the indices of a layout must run without gaps: with
    // groups 0 and 2, emptying group 0 starts nothing.
    if (StartGroup(index + 1, true) > 0) StartNextWaveCountdown();
}

void StageManager::StartNextWaveCountdown()
{
    if (GlobalUI* hud = Hud()) hud->SetActiveNextWavePanel(true);
    if (!ParallelActionSystem::instance) return;
    // The countdown is only shown: the spawners started release after their own pause.
    ParallelActionSystem::instance->Delay(
        *this, NEXT_WAVE_SECONDS,
        [](float left) {
            // The callbacks capture nothing and ask for the HUD each time, so they hold no pointer
            // to a HUD that may be gone when they run.
            if (GlobalUI* hud = Hud()) hud->SetNextWaveTime(left);
        },
        [] {
            if (GlobalUI* hud = Hud()) hud->SetActiveNextWavePanel(false);
        });
}

int32_t StageManager::Reward() const
{
    // int32 arithmetic that wraps as the authored formula does, without undefined overflow.
    const auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    // With a start reward of 100, 50 for each level and level 2, this is 50 * 3 = 150, and the
    // reward is 250 / 5 = 50. The division drops the remainder, so 253 would also give 50. Each
    // product and sum is formed in 64 bits, where it fits, and is then cut to 32.
    const int32_t perLevel = wrap(static_cast<int64_t>(_moneyForLevel) * (static_cast<int64_t>(_currentLevel) + 1));
    return wrap(static_cast<int64_t>(_startLevelReward) + perLevel) / 5;
}

void StageManager::WavesEnd()
{
    // Set before all else, because EssentialDestroyed and StageFailed test it: whatever the steps
    // below set off can no longer lose the stage.
    _wavesEnded = true;
    SpareDefenders();
    if (_endPortal) {
        _endPortal->SetActivePortal(true);
        if (_camera) _camera->Show(_endPortal->GetTransform(), OPENED_PORTAL_SHOW_SECONDS);
    }
    for (const engine::Ref<EssentialController>& essential : _essentials) {
        if (essential) essential->ForceComplete();
    }
    GlobalUI* hud = Hud();
    // Has to come before the stage field moves on, as the unlock is looked up for the stage just
    // played. The same holds for the finish event below.
    if (_towersManager && _towersManager->HasTowers(_currentLevel, _currentStage) && hud) {
        // The picture fills one step of the way from the last unlock to the next, so it is
        // whole exactly when the next stage holds the tower.
        const UnlockSteps steps = _towersManager->GetUnlockSteps(_currentLevel, _currentStage);
        hud->InitTower(_currentLevel, steps.Done, steps.Between, _towersManager->GetTowerSprite(_currentLevel, _currentStage));
    }
    tidewell::analytic::AnalyticLevelEvent::SendFinish(_currentLevel, _currentStage, WholeSecondsSinceLoad(), true);

    _isStageNext = true;
    ++_currentStage;
    // Reward reads the level but not the stage, so it may follow the stage's increment but must
    // precede the level's, or a level's last stage would pay the next level's rate.
    _collectedMoney = Reward();
    if (_currencySystem) _currencySystem->AddMoney(static_cast<float>(_collectedMoney));
    GameEvents::WavesEnd(_collectedMoney);
    EmitStageEnd(true);
    if (hud) hud->UpdateStagePanel(_currentStage);
    // With five stages a level, winning stage 4 makes the field 5, which is what the stage panel
    // has just been given. Only then does it wrap to stage 0 of the next level, and NextStage is
    // turned towards the hub.
    if (_currentStage >= STAGES_PER_LEVEL) {
        ++_currentLevel;
        _currentStage = 0;
        _isStageNext = false;
    }
    Progress::SetCurrentLevel(_currentLevel);
    Progress::SetCurrentStage(_currentStage);
}

void StageManager::SpareDefenders() const
{
    // The stage is won and its reward paid and saved: a bullet or a blast still on its way
    // must not lose it now, so nothing hurts the player or the essentials any more.
    if (_player) {
        if (auto* health = _player->GetComponent<PlayerHealthHandler>()) health->SetIgnoresDamage(true);
    }
    if (!_mapHandler) return;
    std::vector<EssentialHealthHandler*> essentials;
    _mapHandler->FindInLevel(essentials);
    for (EssentialHealthHandler* essential : essentials) essential->SetIgnoresDamage(true);
}

void StageManager::EssentialDestroyed(WorldObject* worldObject, GroundObject* /*groundObject*/)
{
    // Once the waves have ended the stage can only be completed.
    if (_wavesEnded) return;
    // Set now although the loss is declared later, because EmitStageEnd reads it when StageFailed
    // runs. If the player's death ends the stage during the delay, the delayed call finds `_ended`
    // set and does nothing.
    _essentialLost = true;
    GameEvents::EssentialDestroyed();
    GameConfig::SetPause(true);
    if (_camera && worldObject) _camera->Show(worldObject->GetTransform().Position(), ESSENTIAL_SHOW_SECONDS);
    if (!ParallelActionSystem::instance) return;
    // Replaces a running next-wave countdown; its panel then stays as it is.
    ParallelActionSystem::instance->Delay(*this, ESSENTIAL_LOSS_DELAY, nullptr,
                                          WhileAlive(*this, &StageManager::StageFailed));
}

// ---- The end -----------------------------------------------------------------------------

void StageManager::StageFailed()
{
    // The player's death and an essential's loss can both come; the stage ends once. After
    // the waves have ended nothing fails it: the win is paid and saved already.
    if (_ended || _wavesEnded) return;
    _ended = true;
    PlayPhase::OnInPlay.Invoke(false);
    tidewell::analytic::AnalyticLevelEvent::SendFinish(_currentLevel, _currentStage, WholeSecondsSinceLoad(), false);
    GameConfig::SetPause(true);
    if (CameraConfig::instance) CameraConfig::instance->SetDeathMode();
    if (_player && MovementSystem::instance) {
        // The complete panel waits until the player has shrunk; the statistics, the saved stage
        // and the report below do not.
        MovementSystem::instance->ScaleTo(_player->GetTransform(), {LOSS_SCALE, LOSS_SCALE, LOSS_SCALE}, LOSS_SCALE_SPEED, [] {
            if (GlobalUI* hud = Hud()) hud->ShowCompletePanel(false);
        });
    }
    const int32_t killed = _levelMobsCount - _mobsCount;
    if (GlobalUI* hud = Hud()) {
        hud->UpdateStagePanel(_currentStage);
        hud->UpdateStatistics(GlobalUI::FloatToStringTime(SecondsSinceLoad()), std::to_string(killed), "0");
    }
    // Only the stage is reset, so a loss at level 3, stage 4 leads back to level 3, stage 0.
    // `_currentStage` itself keeps the stage that was lost.
    Progress::SetCurrentStage(0);
    GameEvents::StageFailed();
    EmitStageEnd(false);
    Report(false, killed, 0);
}

// Pays and saves nothing, as WavesEnd has done both; `_collectedMoney` is only shown and reported
// here. EmitStageEnd is not called either, because WavesEnd has already sent that event.
void StageManager::CompleteStage()
{
    if (_ended) return;
    _ended = true;
    PlayPhase::OnInPlay.Invoke(false);
    GameConfig::SetPause(true);
    if (_player && MovementSystem::instance) {
        // The callback holds its own reference to the player and not this component, and tests it,
        // since the player may be gone before the turn ends.
        engine::Ref<PlayerController> player = _player;
        MovementSystem::instance->RotateToLocal(_player->GetTransform(), {0.0f, 180.0f, 0.0f}, END_TURN_SPEED, [player] {
            if (!player) return;
            if (auto* machine = player->GetComponent<CharacterStateMachine>()) machine->SetEnabled(false);
            if (auto* animator = player->GetGameObject().GetComponentInChildren<engine::Animator>())
                animator->SetTrigger(DANCE_TRIGGER);
        });
    }
    if (CameraConfig::instance) CameraConfig::instance->SetEndMode();
    if (GlobalUI* hud = Hud()) {
        hud->ShowCompletePanel(true);
        hud->UpdateStatistics(GlobalUI::FloatToStringTime(SecondsSinceLoad()), std::to_string(_levelMobsCount),
                              std::to_string(_collectedMoney));
    }
    GameEvents::StageComplete();
    Report(true, _levelMobsCount, _collectedMoney);
}

// Sends how the stage ended, with the player's health and the worst-kept essential as fractions
// from 0 to 1. Health of 30 out of 120 gives 0.25, and a missing player or a maximum of 0 gives 0.
// Essentials at 0.9 and 0.4 give 0.4, and a level without essentials gives 1. The test of Enabled
// comes first, so the level is not searched when the events are off.
void StageManager::EmitStageEnd(bool won) const
{
    if (!GameEvents::Enabled()) return;
    float health = 0.0f;
    if (_player) {
        if (const auto* handler = _player->GetComponent<PlayerHealthHandler>())
            health = handler->MaxHealth() > 0.0f ? std::clamp(handler->Health() / handler->MaxHealth(), 0.0f, 1.0f) : 0.0f;
    }
    // A destroyed essential is gone from the level, so the loss itself says it was worn to nothing.
    float essential = _essentialLost ? 0.0f : 1.0f;
    if (_mapHandler && !_essentialLost) {
        std::vector<EssentialHealthHandler*> essentials;
        _mapHandler->FindInLevel(essentials);
        for (const EssentialHealthHandler* e : essentials) essential = std::min(essential, e->DurabilityLeft());
    }
    GameEvents::StageEnd(won, health, essential);
}

void StageManager::Report(bool won, int32_t mobs, int32_t reward) const
{
    // After a win on level 2, stage 4, the current fields already read level 3, stage 0; the
    // played copies still name the stage that ended.
    OnStageEnded.Invoke({_playedLevel, _playedStage, won, SecondsSinceLoad(), mobs, reward});
}

void StageManager::NextStage()
{
    if (!BootManager::instance) return;
    // Starts out false and is set to true by WavesEnd alone, so a lost stage takes the hub branch
    // as well.
    if (_isStageNext) BootManager::instance->LoadLevel(false);
    else BootManager::instance->LoadHub(false);
}

void StageManager::LoadHub()
{
    if (BootManager::instance) BootManager::instance->LoadHub(false);
}

} // namespace game
