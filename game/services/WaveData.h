#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

namespace game {

// One wave of a spawner: how many copies of which mob template, spread evenly over how long.
class WaveData {
public:
    // The most mobs one wave may have.
    static constexpr int32_t MAX_MOBS = 1000;

    float WaveDuration = 0.0f;
    int32_t CountMobs = 0;
    engine::Ref<engine::GameObject> MobPrefab;

    // How many mobs the wave can release: none without a template or with a count below 1.
    int32_t ReleaseCount() const { return MobPrefab && CountMobs > 0 ? CountMobs : 0; }
    // Seconds between two releases; infinite for a wave that releases nothing.
    float GetSpawnTime() const { return WaveDuration / static_cast<float>(ReleaseCount()); }

    void Reflect(engine::Fields& f)
    {
        f("WaveDuration", WaveDuration).Min(0);
        f("CountMobs", CountMobs).Range(0, MAX_MOBS);
        f("MobPrefab", MobPrefab);
    }
};

} // namespace game
