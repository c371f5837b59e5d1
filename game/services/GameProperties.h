/*
 * Holds tuning numbers that Reflect binds to authored names and that callers read through const
 * getters.
 */
#pragma once

#include "engine/reflect/Asset.h"

#include <cstdint>

namespace game {

// The tuning asset read by the player's attack, the path search and the spawners.
class GameProperties final : public engine::Asset {
    TW_ASSET(GameProperties)

public:
    float DetectionRadius() const { return _pathDetectionRadius; }
    // For comparing against squared distances without a square root: a radius of 3 gives 9.
    float DetectionRadiusSqr() const { return _pathDetectionRadius * _pathDetectionRadius; }
    float AttackRange() const { return _playerAttackRange; }
    float AttackDamage() const { return _playerAttackDamage; }
    float WaveStartInterval() const { return _waveStartInterval; }
    int32_t GemSpawnChance() const { return _gemSpawnChance; }

    void Reflect(engine::Fields& f) override;

private:
    float _pathDetectionRadius = 0.0f;
    float _playerAttackRange = 0.0f;
    float _playerAttackDamage = 0.0f;
    float _waveStartInterval = 0.0f;
    // A whole percentage from 0 to 100, and the one value here whose default is not zero.
    int32_t _gemSpawnChance = 20;
};

} // namespace game
