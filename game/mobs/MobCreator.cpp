/*
 * Plays a spawner's waves as a cycle of pause and release. StartGeneration sets the timers for the
 * first wave, Update counts down the pause and then releases mobs, and EndWave sets up the next
 * wave or finishes. CreateMob raises the count of living mobs and MobDestroyed, called through
 * each mob's death, lowers it. SetParamsMultiplier has to be called before the first release,
 * because the multiplier starts at 0 and scales each mob's health and damage.
 */
#include "game/mobs/MobCreator.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobData.h"
#include "game/widgets/PointerSystem.h"
#include "game/util/WhileAlive.h"

#include <string>

namespace game {

TW_REGISTER_COMPONENT(MobCreator)

namespace {
constexpr float FULL_CIRCLE = 360.0f;
// Above zero because StartGeneration divides the full circle by it.
constexpr float QUICK_START = 0.1f;

std::shared_ptr<engine::Sprite> ImageOf(const WaveData& wave)
{
    const MobData* data = wave.MobPrefab ? wave.MobPrefab->GetComponent<MobData>() : nullptr;
    return data ? data->Image : nullptr;
}
} // namespace

void MobCreator::Reflect(engine::Fields& f)
{
    f("_index", _index).Min(0);
    f("_startInterval", _startInterval).Range(0, WaveData::MAX_SECONDS);
    f("_wavesInterval", _wavesInterval).Range(0, WaveData::MAX_SECONDS);
    f("_waves", _waves);
    f("_animation", _animation);
    f("_countText", _countText);
    f("_sides", _sides);
    f("_transparentMaterial", _transparentMaterial);
}

void MobCreator::Methods(engine::MethodTable& m)
{
    m("StartGeneration", &MobCreator::StartGeneration);
    m("SetParamsMultiplier", &MobCreator::SetParamsMultiplier);
}

// Adds up what all waves will release, whether released yet or not; the living mobs are in
// _allMobs.
int32_t MobCreator::GetMobsCount() const
{
    int32_t count = 0;
    for (const WaveData& wave : _waves) count += wave.ReleaseCount();
    return count;
}

// Reports the first problem found. The template is tested first because the next check reads it; a
// count of 0 passes.
std::string MobCreator::WaveProblem(const WaveData& wave)
{
    if (!wave.MobPrefab) return "no mob template";
    if (!wave.MobPrefab->GetComponent<MobBase>()) return "the template \"" + wave.MobPrefab->Name() + "\" has no mob kind";
    if (wave.CountMobs < 0) return "the count must be 0 or more, not " + std::to_string(wave.CountMobs);
    return {};
}

void MobCreator::Awake()
{
    _radialTimer = GetGameObject().GetComponentInChildren<RadialTimer>(true);
    if (_radialTimer) {
        _radialTimer->GetGameObject().SetActive(true);
        _radialTimer->SetValue(FULL_CIRCLE);
    }
    _allMobs = 0;
    ShowCount();
}

void MobCreator::Start()
{
    GetTransform().SetLocalRotation(engine::Quat::Identity());
    _pointer = GetGameObject().AddComponent<Pointer>();
    // The only place where the pointer is registered, so the waves must be set before this runs.
    if (PointerSystem::instance && !_waves.empty()) PointerSystem::instance->Add(_pointer.Get(), ImageOf(_waves.front()), false);
}

void MobCreator::ShowCount()
{
    if (_countText) _countText->SetText(std::to_string(_allMobs));
}

void MobCreator::SetRadial(float angle)
{
    if (_radialTimer) _radialTimer->SetValue(angle);
}

void MobCreator::SetRadialColor(const engine::Rgba& color)
{
    if (_radialTimer) _radialTimer->SetColor(color);
}

void MobCreator::SetSpawnerSpeed(float speed)
{
    if (_animation) _animation->SetSpeed(SPAWNER, speed);
}

void MobCreator::MakePhantom(const WaveData& wave)
{
    if (wave.MobPrefab) _phantomMob = &PhantomMob::Make(*wave.MobPrefab, _transparentMaterial, GetTransform().Position());
}

void MobCreator::StartGeneration(bool startDelay)
{
    // A second call during a run is ignored; it would reset the timers in mid-wave.
    if (_generating || _waves.empty()) return;
    _generating = true;
    _activeSides = _sides;
    // The config's interval replaces the authored one.
    if (GameConfig::instance) _startInterval = GameConfig::instance->Properties().WaveStartInterval();
    _allMobs = 0;
    ShowCount();
    _createdMobs = 0;
    _currentWave = 0;
    _currentSpawnTimer = _waves.front().GetSpawnTime();
    _currentWaveTimer = _waves.front().WaveDuration;
    const float pause = startDelay ? _startInterval : QUICK_START;
    _currentIntervalTimer = pause;
    _intervalTimer = pause;
    // Degrees per second: a pause of 10 s gives 36, so the timer shows 270 with 7.5 s left.
    _radialDelta = FULL_CIRCLE / pause;
    SetRadial(FULL_CIRCLE);
    SetRadialColor(YELLOW);
    // Clip speed goes against the spawn time: 4 s between mobs gives 0.5, and an infinite time
    // gives 0.
    SetSpawnerSpeed(2.0f / _currentSpawnTimer);
    MakePhantom(_waves.front());
}

void MobCreator::Update()
{
    if (GameConfig::Pause() || !_generating) return;
    const float dt = engine::Time::DeltaTime();
    // Keeps falling below zero during the release phase, which holds Update in that phase until
    // EndWave refills it.
    _currentIntervalTimer -= dt;
    SetRadial(_currentIntervalTimer * _radialDelta);
    if (_currentIntervalTimer > 0.0f) {
        // Falls from 1 to 0: 2 s left of a 5 s pause gives 0.4.
        if (PointerSystem::instance) PointerSystem::instance->UpdateFilling(_pointer.Get(), _currentIntervalTimer / _intervalTimer);
        return;
    }
    // The release phase.
    _intervalTimer = _wavesInterval;
    if (_animation && !_animation->IsPlaying(SPAWNER)) _animation->Play(SPAWNER);
    const WaveData& wave = _waves[static_cast<size_t>(_currentWave)];
    const float spawnTime = wave.GetSpawnTime();
    _currentSpawnTimer -= dt;
    _radialDelta = FULL_CIRCLE / spawnTime;
    // A wave that releases nothing waits an infinite spawn time: a full circle, no phantom.
    const bool releases = wave.ReleaseCount() > 0;
    // Four mobs over 20 s give a spawn time of 5 s and 72 degrees per second; with 2 s left the
    // timer shows 144 and the phantom's alpha is 0.6.
    SetRadial(releases ? _radialDelta * _currentSpawnTimer : FULL_CIRCLE);
    SetRadialColor(RED);
    if (_phantomMob) _phantomMob->SetAlpha(releases ? 1.0f - _currentSpawnTimer / spawnTime : 0.0f);
    // Releases at most one mob a frame; EndWave makes up for those that fall behind.
    if (_currentSpawnTimer < 0.0f) {
        CreateMob();
        SetRadial(FULL_CIRCLE);
        _currentSpawnTimer = spawnTime; // the overshoot is dropped
        SetSpawnerSpeed(2.0f / spawnTime);
        if (_animation) {
            _animation->Stop();
            _animation->Play(SPAWNER);
        }
    }
    _currentWaveTimer -= dt;
    if (_currentWaveTimer > 0.0f) return;
    EndWave();
}

// First releases the mobs still owed. Dropped overshoots add up: if four mobs over 20 s come every
// 5.01 s, the fourth is due at 20.04 s, after the wave's time is up.
void MobCreator::EndWave()
{
    while (_createdMobs < _waves[static_cast<size_t>(_currentWave)].ReleaseCount()) CreateMob();
    ++_currentWave;
    if (_currentWave < static_cast<int32_t>(_waves.size())) {
        const WaveData& next = _waves[static_cast<size_t>(_currentWave)];
        _createdMobs = 0;
        _currentWaveTimer = next.WaveDuration;
        _currentSpawnTimer = next.GetSpawnTime();
        SetRadialColor(YELLOW);
        _currentIntervalTimer = _wavesInterval;
        _radialDelta = FULL_CIRCLE / _wavesInterval;
        // The old phantom goes before MakePhantom overwrites the only reference to it here, and
        // after the loop above, which still places mobs by it.
        if (_phantomMob) engine::Destroy(_phantomMob->GetGameObject());
        MakePhantom(next);
        if (PointerSystem::instance) PointerSystem::instance->UpdateSprite(_pointer.Get(), ImageOf(next));
        return;
    }
    // _currentWave is now one past the last wave; this flag keeps Update from indexing with it.
    _generating = false;
    if (_phantomMob) _phantomMob->GetGameObject().SetActive(false);
    SetRadial(FULL_CIRCLE);
    if (PointerSystem::instance) PointerSystem::instance->Remove(_pointer.Get());
    // Told last, so listeners find the spawner already finished and Generating() false.
    OnGenerationEnd.Invoke(_index);
}

void MobCreator::CreateMob()
{
    const WaveData& wave = _waves[static_cast<size_t>(_currentWave)];
    if (!wave.MobPrefab) return;
    engine::GameObject& copy = engine::Instantiate(*wave.MobPrefab);
    MobBase* mob = copy.GetComponent<MobBase>();
    if (mob) {
        mob->IncreaseParams(_paramsMultiplier);
        // Added before the spawner's own handler, so with three mobs alive a listener still reads
        // 3 from AliveMobs().
        mob->OnMobDestroyed.Add(
            WhileAlive(*this, [](MobCreator& spawner, MobBase* m) { spawner.OnMobDestroyed.Invoke(m, &spawner); }));
        mob->OnMobDestroyed.Add(WhileAlive(*this, &MobCreator::MobDestroyed));
    }
    if (_phantomMob) {
        // The mob takes the phantom's place, and the phantom returns to the spawner, invisible
        // until Update fades it in again.
        copy.GetTransform().SetPosition(_phantomMob->GetTransform().Position());
        _phantomMob->GetTransform().SetPosition(GetTransform().Position());
        _phantomMob->SetAlpha(0.0f);
    } else {
        copy.GetTransform().SetPosition(GetTransform().Position());
    }
    GameEvents::MobSpawned(copy.Name(), _index);
    // This count restarts with each wave, while _allMobs carries survivors over into the next.
    ++_createdMobs;
    ++_allMobs;
    ShowCount();
    if (PointerSystem::instance) PointerSystem::instance->UpdateInfo(_pointer.Get(), _allMobs);
}

// Can run after the last wave has ended, since mobs outlive the generation.
void MobCreator::MobDestroyed(MobBase*)
{
    --_allMobs;
    ShowCount();
    if (_pointer && PointerSystem::instance) PointerSystem::instance->UpdateInfo(_pointer.Get(), _allMobs);
}

} // namespace game
