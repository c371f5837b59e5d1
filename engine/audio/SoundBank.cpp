/*
 * Reads the authored sound set from JSON, checks it strictly and answers lookups by name. The
 * constructor parses the file and decodes each sound, while a music track keeps only its file
 * names until FindMusic first asks for it. Problems found here are thrown as a LoadError that
 * carries the path of the offending field. Entries stay at the same address once loaded, which
 * matters because callers and the mixer keep pointers to them.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/WavDecoder.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

using Json = nlohmann::json;

// The fallback covers only an absent key; one that is present with another type, null included, is
// an error. `place` is the path of the enclosing object, so a bad gain of a sound named "hit" is
// reported at "/sounds/hit/gain".
float Number(const Json& object, const char* key, float fallback, const std::string& place)
{
    if (!object.contains(key)) return fallback;
    if (!object[key].is_number()) throw LoadError(SoundBank::FILE, place + "/" + key, "expected a number");
    return object[key].get<float>();
}

// Refusing unknown keys turns a misspelt field into an error instead of a silent fallback to its
// default. It also establishes that the value is an object, which the reads after it depend on.
void CheckKeys(const Json& object, std::initializer_list<const char*> keys, const std::string& place)
{
    if (!object.is_object()) throw LoadError(SoundBank::FILE, place, "expected an object");
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; }))
            throw LoadError(SoundBank::FILE, place + "/" + key, "unknown field");
    }
}

std::string FileOf(const Json& object, const std::string& place)
{
    if (!object.contains("file") || !object["file"].is_string())
        throw LoadError(SoundBank::FILE, place + "/file", "expected the sound's file");
    return object["file"].get<std::string>();
}

// The member `key` of `object`, or an empty one of the kind given.
const Json& Member(const Json& object, const char* key, const Json& empty)
{
    return object.contains(key) ? object[key] : empty;
}

} // namespace

SoundBank::SoundBank(AssetDatabase& assets) : _assets(&assets)
{
    // Without the file, the member defaults stand: no sounds or tracks, 24 voices and the default
    // distances.
    if (!std::filesystem::exists(assets.Root() / FILE)) return;
    Parse(assets.ReadText(FILE));
}

void SoundBank::Parse(const std::string& text)
{
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Rethrown as a LoadError, so a syntax error reaches the caller in the same form as a bad
        // field.
        throw LoadError(FILE, "", std::string("not valid JSON: ") + e.what());
    }
    CheckKeys(doc, {"voices", "distance", "sounds", "music"}, "");
    // The number is cut to a whole one and then clamped: 2.9 gives 2, 0 gives 1 and 100 gives 64.
    _voiceCap = std::clamp(static_cast<int>(Number(doc, "voices", 24.0f, "")), 1, Mixer::MAX_VOICES);
    if (doc.contains("distance")) {
        const Json& d = doc["distance"];
        CheckKeys(d, {"near", "far", "panWidth"}, "/distance");
        _distance = {Number(d, "near", 4.0f, "/distance"), Number(d, "far", 30.0f, "/distance"),
                     Number(d, "panWidth", 12.0f, "/distance")};
    }
    // Member returns a reference to these when a key is absent, so they must be named objects that
    // outlive the loops below.
    const Json noObject = Json::object();
    const Json noArray = Json::array();
    for (const auto& [name, entry] : Member(doc, "sounds", noObject).items()) {
        const std::string place = "/sounds/" + name;
        CheckKeys(entry, {"file", "gain", "priority", "instances"}, place);
        PlayParams params;
        params.Gain = Number(entry, "gain", 1.0f, place);
        params.Priority = static_cast<int>(Number(entry, "priority", 0.0f, place));
        params.MaxInstances = static_cast<int>(Number(entry, "instances", 4.0f, place));
        _sounds.push_back({name, Decode(FileOf(entry, place), place + "/file"), params});
    }
    // Find does a binary search, which needs this order. Sorting comes after the last insertion
    // and before any pointer to an entry is given out, since either step could move entries.
    std::sort(_sounds.begin(), _sounds.end(), [](const Sound& a, const Sound& b) { return a.Name < b.Name; });
    for (const auto& [name, entry] : Member(doc, "music", noObject).items()) {
        const std::string place = "/music/" + name;
        CheckKeys(entry, {"layers"}, place);
        const Json& layers = Member(entry, "layers", noArray);
        // The upper limit is also a memory bound: a mixer deck has exactly MAX_LAYERS layer ramps
        // and indexes them by layer number.
        if (!layers.is_array() || layers.empty() || layers.size() > MusicTrack::MAX_LAYERS)
            throw LoadError(FILE, place + "/layers", "expected 1 to 4 layer files");
        TrackEntry track;
        track.Track.Name = name;
        for (const Json& file : layers) {
            if (!file.is_string()) throw LoadError(FILE, place + "/layers", "expected layer file names");
            track.Files.push_back(file.get<std::string>());
        }
        _music.emplace(name, std::move(track));
    }
}

// `place` is the field in the bank's file that named the clip, while the message adds the clip's
// own path, so an error points to both.
std::shared_ptr<const SoundClip> SoundBank::Decode(const std::string& path, const std::string& place) const
{
    std::vector<int16_t> samples;
    std::string error;
    if (!WavDecoder::Decode(_assets->ReadText(path), Mixer::SAMPLE_RATE, samples, error))
        throw LoadError(FILE, place, path + ": " + error);
    return std::make_shared<const SoundClip>(path, std::move(samples));
}

const SoundBank::Sound* SoundBank::Find(std::string_view name) const
{
    // lower_bound gives the first name not less than the one sought, which may be a different name
    // or the end, hence the check that follows.
    const auto it = std::lower_bound(_sounds.begin(), _sounds.end(), name,
                                     [](const Sound& s, std::string_view n) { return s.Name < n; });
    return it != _sounds.end() && it->Name == name ? &*it : nullptr;
}

// Decodes on the first request and hands out the same address on later ones; the mixer compares
// addresses to tell that a track is already playing. Map nodes do not move, so that pointer stays
// good while the bank lives.
const MusicTrack* SoundBank::FindMusic(std::string_view name)
{
    const auto it = _music.find(name);
    if (it == _music.end()) return nullptr;
    TrackEntry& entry = it->second;
    if (entry.Track.Layers.empty()) {
        for (size_t i = 0; i < entry.Files.size(); ++i) {
            auto clip = Decode(entry.Files[i], "/music/" + it->first + "/layers/" + std::to_string(i));
            // Each later layer is compared with the first. The mixer wraps one shared position by
            // the first layer's length and reads all the layers at it, so a shorter layer would be
            // read past its end.
            if (!entry.Track.Layers.empty() && clip->Frames() != entry.Track.Frames())
                throw LoadError(FILE, "/music/" + it->first + "/layers/" + std::to_string(i),
                                "layers differ in length");
            entry.Track.Layers.push_back(std::move(clip));
        }
    }
    return &entry.Track;
}

} // namespace engine
