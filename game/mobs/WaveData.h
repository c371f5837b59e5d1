#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

namespace game {

// One wave of a spawner: how many copies of which mob template, spread evenly over how long.
class WaveData {
public:
    float WaveDuration = 0.0f;
    int32_t CountMobs = 0;
    engine::Ref<engine::GameObject> MobPrefab;

    // Seconds between two releases; infinite for a wave of no mobs.
    float GetSpawnTime() const { return WaveDuration / static_cast<float>(CountMobs); }

    void Reflect(engine::Fields& f)
    {
        f("WaveDuration", WaveDuration);
        f("CountMobs", CountMobs);
        f("MobPrefab", MobPrefab);
    }
};

} // namespace game
