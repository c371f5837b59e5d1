#pragma once

namespace engine {

// How one sound is started: its loudness, its place between the speakers and how much it
// matters when the voices run out.
struct PlayParams {
    float Gain = 1.0f;     // linear, before the sound volume
    float Pan = 0.0f;      // -1 left .. 1 right, equal power
    int Priority = 0;      // higher survives; a sound never steals from a higher one
    int MaxInstances = 4;  // more of the same clip restart its oldest voice instead
};

} // namespace engine
