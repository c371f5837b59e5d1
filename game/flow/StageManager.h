#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/flow/CreatorData.h"
#include "game/services/LevelData.h"
#include "game/services/Progress.h"
#include "game/flow/StageReport.h"
#include "game/world/PortalObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class CameraController;
class CurrencySystem;
class EssentialController;
class GroundObject;
class MapHandler;
class MobBase;
class MobCreator;
class PlayerController;
class PlayerTowersManager;
class TowerSelectionManager;
class WorldObject;

// Runs one stage of a level in the level scene. When created it reads the saved level and
// stage, hands the stage's layout (the level taken modulo the level count) to the ground
// grid, wires the player's death and raises the player's health by 0.75 for every full pass
// through the level list. Before the first frame it fades in, shows the level caption,
// restores the level's tower choice on the towers panel and shows the panel, and waits for
// StartStage (bound to the panel's start, after the choice is handed to the player).
//
// StartStage wires every spawner (params multiplier 0.5 on level 0, else passes + 1) and
// starts the group with the lowest index; a group starts only when every spawner of the
// group before it has lost all its mobs, with a 10-second countdown shown on the HUD. On
// level 0 nothing starts here: the tutorial mark starts the index-0 spawners and the
// essentials. The last mob destroyed opens the end portal, pays the reward and saves the
// advanced progress at once; walking into the portal completes the stage. The player's
// death, or an essential's loss one second later, fails it and stores stage 0. Once the
// waves have ended nothing fails the stage: the player and the essentials take no more
// damage until the portal is entered, and a late death or loss is ignored.
//
// Nothing reaches it through a static instance: the HUD's controls are bound to StartStage,
// NextStage and LoadHub in the scene, and it wires the end portal to CompleteStage itself.
class StageManager final : public engine::Component {
    TW_COMPONENT(StageManager)

public:
    // Seconds of the countdown shown before a later group of spawners.
    static constexpr float NEXT_WAVE_SECONDS = 10.0f;
    static constexpr int32_t STAGES_PER_LEVEL = Progress::STAGES_PER_LEVEL;

    // Every stage that ends, won or lost, in any level scene; for the tools that report runs.
    static inline engine::CallbackList<const StageReport&> OnStageEnded;

    void StartStage();
    // The listener of every spawner: one call per destroyed mob.
    void MobDestroyed(MobBase* mobBase, MobCreator* mobCreator);
    // Added to every essential object's OnObjectDestroyed.
    void EssentialDestroyed(WorldObject* worldObject, GroundObject* groundObject);
    void WavesEnd();
    void StageFailed();
    // The player walked into the open end portal.
    void CompleteStage();
    // The complete panel's control: on to the next stage after a won stage that was not the
    // level's fifth, otherwise back to the hub.
    void NextStage();
    void LoadHub();
    // Full passes through the level list completed.
    int32_t GetRepeatLevelsCount() const;

    int32_t CurrentLevel() const { return _currentLevel; }
    int32_t CurrentStage() const { return _currentStage; }
    // Mobs of the stage not yet destroyed, and all of them.
    int32_t MobsCount() const { return _mobsCount; }
    int32_t LevelMobsCount() const { return _levelMobsCount; }
    int32_t CollectedMoney() const { return _collectedMoney; }
    bool IsStageNext() const { return _isStageNext; }
    // From StartStage until the stage is won or lost.
    bool InPlay() const { return _started && !_ended; }
    const std::vector<CreatorData>& CreatorDatas() const { return _creatorDatas; }
    const std::vector<engine::Ref<MobCreator>>& Creators() const { return _creators; }
    PortalObject* EndPortal() const { return _endPortal.Get(); }
    const LevelData* Levels() const { return _levelData.get(); }
    // The spawners' params multiplier of this stage.
    float ParamsMultiplier() const;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    static void Methods(engine::MethodTable& m);

private:
    void RemoveTutorialMarks() const;
    void InitializeMobCreators();
    void InitializeLevelPoints();
    // Starts every spawner of the group; returns how many there were.
    int32_t StartGroup(int32_t index, bool startDelay);
    void StartNextWaveCountdown();
    // From the waves' end on, the player and the essentials take no more damage.
    void SpareDefenders() const;
    int32_t LevelCount() const;
    // The reward for a won stage of the current level, with int32 wrap-around.
    int32_t Reward() const;
    void Report(bool won, int32_t mobs, int32_t reward) const;
    void EmitStageEnd(bool won) const;

    std::shared_ptr<LevelData> _levelData;
    engine::Ref<PlayerTowersManager> _towersManager;
    engine::Ref<TowerSelectionManager> _towerSelectionManager;
    engine::Ref<CurrencySystem> _currencySystem;
    engine::Ref<PlayerController> _player;
    engine::Ref<CameraController> _camera;
    engine::Ref<MapHandler> _mapHandler;
    int32_t _currentLevel = 0;
    int32_t _currentStage = 0;
    int32_t _moneyForLevel = 0;
    int32_t _startLevelReward = 0;
    int32_t _mobsCount = 0;
    int32_t _levelMobsCount = 0;
    int32_t _collectedMoney = 0;
    bool _isStageNext = false;
    engine::Ref<PortalObject> _endPortal;
    std::vector<engine::Ref<EssentialController>> _essentials;
    std::vector<CreatorData> _creatorDatas;
    std::vector<engine::Ref<MobCreator>> _creators;

    // The level and stage being played (the fields above advance when the waves end).
    int32_t _playedLevel = 0;
    int32_t _playedStage = 0;
    bool _started = false;
    bool _ended = false;
    bool _wavesEnded = false;
    bool _essentialLost = false; // an essential was destroyed while the stage ran
};

} // namespace game
