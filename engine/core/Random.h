#pragma once

#include <cstdint>

namespace engine {

// A small seedable generator (xoshiro128**). The same seed gives the same numbers on every
// machine, which the replayable headless runs rely on.
class Random {
public:
    // Seeded as Seed(seed) would.
    explicit Random(uint64_t seed = 1);

    // Starts the sequence of `seed` again.
    void Seed(uint64_t seed);
    // The next 32 random bits; every other draw is made from these.
    uint32_t NextU32();
    // Uniform float in the closed range [min, max].
    float Range(float min, float max);
    // Uniform integer in the half-open range [min, max); min when the range is empty.
    int32_t Range(int32_t min, int32_t max);
    // Uniform float in [0, 1].
    float Value();

    // The game's one generator, seeded by the runner.
    static Random& Global();

private:
    uint32_t _s[4];
};

} // namespace engine
