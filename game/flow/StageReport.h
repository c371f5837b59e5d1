#pragma once

#include <cstdint>

namespace game {

// How one stage ended, for the tools that report a run: zero-based level and stage of the
// stage played, whether it was won (the player walked into the open portal) or lost, the
// seconds of game time since the scene was loaded, the mobs destroyed and the reward paid.
struct StageReport {
    int32_t Level = 0;
    int32_t Stage = 0;
    bool Won = false;
    float Seconds = 0.0f;
    int32_t Mobs = 0;
    int32_t Reward = 0;
};

} // namespace game
