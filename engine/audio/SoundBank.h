#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// The authored sound set (sounds/sounds.json): each named sound's file, gain, priority and
// instance limit; the music tracks and their layer files; the voice cap and how distance
// and side from the listener turn into loudness and pan. Sound files are decoded when the
// bank loads; a track's layers when it is first played.
class SoundBank {
public:
    // The bank's file, under the assets directory.
    static constexpr const char* FILE = "sounds/sounds.json";

    struct Sound {
        // The authored name Find looks up.
        std::string Name;
        // Decoded when the bank loaded.
        std::shared_ptr<const SoundClip> Clip;
        // Its authored gain, priority and instance limit; pan is set per play.
        PlayParams Params;
    };
    // Distances in metres: full loudness up to Near, falling to nothing at Far; a sound
    // PanWidth metres to the side is fully on that side.
    struct Distance {
        // Full loudness up to this many metres.
        float Near = 4.0f;
        // Silent from this many metres on.
        float Far = 30.0f;
        // Metres to the side at which a sound is fully on that side.
        float PanWidth = 12.0f;
    };

    SoundBank() = default;
    // Loads FILE from `assets` when there is one (an empty bank otherwise); a LoadError for
    // anything wrong in it or in a file it names.
    explicit SoundBank(AssetDatabase& assets);

    // The sound of that name, or null.
    const Sound* Find(std::string_view name) const;
    // The track of that name with its layers decoded, or null; a LoadError when a layer
    // file is bad.
    const MusicTrack* FindMusic(std::string_view name);
    // Every sound, sorted by name.
    const std::vector<Sound>& Sounds() const { return _sounds; }
    // The authored voice cap; 24 unless the file says otherwise.
    int VoiceCap() const { return _voiceCap; }
    // How distance and side turn into loudness and pan.
    const Distance& Range() const { return _distance; }

private:
    struct TrackEntry {
        std::vector<std::string> Files;
        MusicTrack Track;
    };

    void Parse(const std::string& text);
    std::shared_ptr<const SoundClip> Decode(const std::string& path, const std::string& place) const;

    AssetDatabase* _assets = nullptr;
    std::vector<Sound> _sounds; // sorted by name
    std::map<std::string, TrackEntry, std::less<>> _music;
    int _voiceCap = 24;
    Distance _distance;
};

} // namespace engine
