#pragma once

#include "engine/audio/SoundClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A music loop in layers of the same length that play in step: layer 0 is the base, the
// later ones join as the scene asks for more (Mixer::SetMusicLayers).
struct MusicTrack {
    static constexpr int MAX_LAYERS = 4;

    std::string Name;
    std::vector<std::shared_ptr<const SoundClip>> Layers;

    int64_t Frames() const { return Layers.empty() ? 0 : Layers.front()->Frames(); }
};

} // namespace engine
