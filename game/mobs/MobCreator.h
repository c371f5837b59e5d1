#pragma once

#include "engine/anim/ClipAnimation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/WorldText.h"
#include "game/mobs/PhantomMob.h"
#include "game/services/WaveData.h"
#include "game/widgets/Pointer.h"
#include "game/widgets/RadialTimer.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class MobBase;

// A spawner: it releases its waves of mob copies, each wave's mobs evenly over its duration,
// with a pause before each wave shown on a radial timer and on its screen-edge pointer, a
// see-through preview of the next mob, and a count of its mobs alive.
class MobCreator final : public engine::Component {
    TW_COMPONENT(MobCreator)

public:
    static constexpr const char* SPAWNER = "Spawner";
    static constexpr engine::Rgba YELLOW{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};

    engine::CallbackList<int32_t> OnGenerationEnd;
    // After each mob it released is destroyed, with the mob and this spawner, before the
    // spawner's own count goes down.
    engine::CallbackList<MobBase*, MobCreator*> OnMobDestroyed;

    int32_t Index() const { return _index; }
    void SetIndex(int32_t index) { _index = index; }
    float WavesInterval() const { return _wavesInterval; }
    void SetWavesInterval(float interval) { _wavesInterval = interval; }
    const std::vector<WaveData>& Waves() const { return _waves; }
    void SetWaves(std::vector<WaveData> waves) { _waves = std::move(waves); }
    bool Generating() const { return _generating; }
    int32_t AliveMobs() const { return _allMobs; }
    int32_t CurrentWave() const { return _currentWave; }
    PhantomMob* Phantom() const { return _phantomMob.Get(); }
    Pointer* GetPointer() const { return _pointer.Get(); }

    int32_t GetMobsCount() const;
    // Why an authored wave cannot be played (empty when it can): no template, a template
    // without a mob kind, a negative count.
    static std::string WaveProblem(const WaveData& wave);
    void SetParamsMultiplier(float multiplier) { _paramsMultiplier = multiplier; }
    void StartGeneration(bool startDelay);
    void CreateMob();
    void MobDestroyed(MobBase* mob);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    static void Methods(engine::MethodTable& m);

private:
    void MakePhantom(const WaveData& wave);
    void ShowCount();
    void SetRadial(float angle);
    void SetRadialColor(const engine::Rgba& color);
    void SetSpawnerSpeed(float speed);
    void EndWave();

    int32_t _index = 0;
    float _startInterval = 10.0f;
    float _wavesInterval = 5.0f;
    std::vector<WaveData> _waves;
    engine::Ref<engine::ClipAnimation> _animation;
    engine::Ref<engine::WorldText> _countText;
    std::vector<engine::Vec3> _sides;
    std::shared_ptr<engine::Material> _transparentMaterial;
    std::vector<engine::Vec3> _activeSides;
    engine::Ref<PhantomMob> _phantomMob;
    engine::Ref<Pointer> _pointer;
    float _currentIntervalTimer = 0.0f;
    float _paramsMultiplier = 0.0f;
    float _currentWaveTimer = 0.0f;
    float _currentSpawnTimer = 0.0f;
    float _intervalTimer = 0.0f;
    float _radialDelta = 0.0f;
    int32_t _createdMobs = 0;
    int32_t _allMobs = 0;
    int32_t _currentWave = 0;
    bool _generating = false;
    engine::Ref<RadialTimer> _radialTimer;
};

} // namespace game
