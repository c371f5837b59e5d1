#pragma once

#include "engine/audio/SoundClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A music loop in layers of the same length that play in step: layer 0 is the base, the
// later ones join as the scene asks for more (Mixer::SetMusicLayers).
struct MusicTrack {
    // The most layers a track may have.
    static constexpr int MAX_LAYERS = 4;

    // The track's authored name.
    std::string Name;
    // Base first; each the same length. Empty until the bank decodes the track.
    std::vector<std::shared_ptr<const SoundClip>> Layers;

    // Length of one loop in frames (Mixer::SAMPLE_RATE per second); 0 without layers.
    int64_t Frames() const { return Layers.empty() ? 0 : Layers.front()->Frames(); }
};

} // namespace engine
