#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

namespace game {

// One wave of a spawner: how many copies of which mob template, spread evenly over how long.
class WaveData {
public:
    // The most mobs one wave may have.
    static constexpr int32_t MAX_MOBS = 1000;
    // The range of a stage's times (a wave's release phase, the pauses before waves, an
    // essential's delays), in seconds. The shortest is a few frames: below it a wave is over
    // in one frame anyway, and a time of 1e-45 seconds turns the timers' rates infinite. The
    // longest is an hour: a wave of 3e38 seconds never ends and the stage could not be won.
    static constexpr float MIN_SECONDS = 0.1f;
    static constexpr float MAX_SECONDS = 3600.0f;

    float WaveDuration = 0.0f;
    int32_t CountMobs = 0;
    engine::Ref<engine::GameObject> MobPrefab;

    // How many mobs the wave can release: none without a template or with a count below 1.
    int32_t ReleaseCount() const { return MobPrefab && CountMobs > 0 ? CountMobs : 0; }
    // Seconds between two releases; infinite for a wave that releases nothing.
    float GetSpawnTime() const { return WaveDuration / static_cast<float>(ReleaseCount()); }

    void Reflect(engine::Fields& f)
    {
        f("WaveDuration", WaveDuration).Range(0, MAX_SECONDS);
        f("CountMobs", CountMobs).Range(0, MAX_MOBS);
        f("MobPrefab", MobPrefab);
    }
};

} // namespace game
