#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/mobs/EndlessMobCreator.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <vector>

namespace game {

class CurrencySystem;
class MapHandler;
class MobBase;
class PlayerController;

// How an endless run ended, for the tools that report runs: the seconds survived, the mobs
// destroyed and the money paid for the time.
struct EndlessReport {
    float Seconds = 0.0f;
    int32_t Mobs = 0;
    int32_t Money = 0;
};

// Runs the endless arena: mobs keep coming, one at a time from a random spawner of the scene,
// until the player dies. Before the first frame it wires the spawners and the player's death,
// fades in, shows the best time and kill count, puts the player on the arena's start and shows
// the towers panel, whose start control is bound to StartGenerating.
//
// Every spawn draws a spawner and a mob kind from the kit; the mob comes when that spawner's
// count-down ends, `_spawnTimer` seconds at first. From the first spawn at or after
// `_waveTimer` seconds on, every spawn escalates: the strength of the mobs grows by
// `_paramsMultiplier` and the interval becomes max(`_spawnTimer` x `_spawnTimerMultiplier`,
// `_minWaveTime`) for good, both from the following spawn on (the spawn just started keeps
// its values). At the player's death the run is scored: the analytics event, money per second
// survived, the statistics and the loss panel, and the best time and kill count stored when
// beaten. Mobs already out keep acting; nothing more comes.
class EndlessModeManager final : public engine::Component {
    TW_COMPONENT(EndlessModeManager)

public:
    // Every endless run that ends; for the tools that report runs.
    static inline engine::CallbackList<const EndlessReport&> OnRunEnded;

    // Starts the run (the towers panel's start control). A second call does nothing.
    void StartGenerating();
    // The player died: scores the run and stops the spawns. Only the first call counts.
    void GameOver();
    // The listener of every released mob.
    void MobDestroyed(MobBase* mob);

    bool Generating() const { return _generating; }
    bool Over() const { return _over; }
    float Timer() const { return static_cast<float>(_timer); }
    int32_t MobsKilled() const { return _mobsKilled; }
    float CurrentParamsMultiplier() const { return _currentParamsMultiplier; }
    float StockSpawnTimer() const { return _stockSpawnTimer; }
    int32_t CurrentCreator() const { return _currentCreator; }
    const std::vector<engine::Ref<EndlessMobCreator>>& MobCreators() const { return _mobCreators; }
    const std::vector<engine::Ref<MobBase>>& MobKit() const { return _mobKit; }
    // Money paid for `seconds` survived, truncated.
    int32_t Reward(float seconds) const;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    static void Methods(engine::MethodTable& m);

private:
    void InitializeCreators();
    void ShowBest() const;
    void PlacePlayer();
    // Draws a spawner and a mob kind and starts that spawner's count-down.
    void Spawn(float timer, float multiplier);
    void Escalate();
    void StoreBest(float timer) const;
    EndlessMobCreator* Current() const;

    engine::Ref<MapHandler> _mapHandler;
    engine::Ref<CurrencySystem> _currencySystem;
    engine::Ref<PlayerController> _player;
    std::vector<engine::Ref<MobBase>> _mobKit;
    float _spawnTimer = 5.0f;
    float _waveTimer = 60.0f;
    float _minWaveTime = 1.0f;
    float _paramsMultiplier = 0.1f;
    float _spawnTimerMultiplier = 0.9f;
    float _moneyForSecond = 0.0f;
    int32_t _currentCreator = 0;
    int32_t _mobsKilled = 0;
    // The clocks add up thousands of frame times: in double, so that float rounding cannot put
    // the escalation a spawn late (60 s of 1/60 s frames must reach 60).
    double _timer = 0.0;
    float _currentParamsMultiplier = 0.0f;
    float _stockSpawnTimer = 0.0f;
    double _currentWaveTimer = 0.0;
    double _currentSpawnTimer = 0.0;
    bool _generating = false;
    std::vector<engine::Ref<EndlessMobCreator>> _mobCreators;
    bool _over = false;
};

} // namespace game
