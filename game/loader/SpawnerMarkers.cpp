// The "spawner" marker of a stage map: a spawner on the tile, with its group index, the pause
// between its waves and the waves themselves. The "endlessSpawner" marker of an endless arena:
// a spawner that the endless mode hands its mobs one at a time.
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "game/loader/LayoutBuilder.h"
#include "game/loader/MarkerRegistry.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr const char* SPAWNER_PIECE = "templates/Spawner.json";
constexpr const char* ENDLESS_SPAWNER_PIECE = "templates/EndlessSpawner.json";
// Spawners stand at the height mobs walk at: 0.7 above a cell's centre.
constexpr float SPAWNER_Y = 1.2f;

// "0.1 to 3600", the range of a stage's times.
std::string SecondsRange()
{
    const auto text = [](float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    };
    return text(WaveData::MIN_SECONDS) + " to " + text(WaveData::MAX_SECONDS);
}

// One wave, written "COUNT x TEMPLATE over SECONDS", e.g. "4 x templates/mobs/Grunt.json over 8".
WaveData ParseWave(const engine::TiledMap::Object& object, LayoutBuilder& layout, const std::string& text, size_t number)
{
    const std::string where = "wave " + std::to_string(number) + " (\"" + text + "\")";
    std::istringstream in(text);
    std::string count, times, path, over, seconds, extra;
    in >> count >> times >> path >> over >> seconds;
    if (!in || times != "x" || over != "over" || (in >> extra))
        layout.Fail(object, where + ": expected \"COUNT x TEMPLATE over SECONDS\"");
    char* end = nullptr;
    const long mobs = std::strtol(count.c_str(), &end, 10);
    if (count.empty() || *end != '\0' || mobs < 0 || mobs > WaveData::MAX_MOBS) {
        layout.Fail(object, where + ": the count must be a whole number from 0 to " + std::to_string(WaveData::MAX_MOBS));
    }
    const float duration = std::strtof(seconds.c_str(), &end);
    if (seconds.empty() || *end != '\0' || !(duration >= WaveData::MIN_SECONDS && duration <= WaveData::MAX_SECONDS))
        layout.Fail(object, where + ": the duration must be a number of seconds from " + SecondsRange());
    WaveData wave;
    wave.CountMobs = static_cast<int32_t>(mobs);
    wave.WaveDuration = duration;
    wave.MobPrefab = &layout.MarkerTemplate(object, where, path);
    if (!wave.MobPrefab->GetComponent<MobBase>()) layout.Fail(object, where + ": \"" + path + "\" is not a mob template");
    return wave;
}

void BuildSpawner(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    const int32_t index = layout.IntProperty(object, "index", 0);
    const float wavesInterval = layout.FloatProperty(object, "wavesInterval", 5.0f);
    std::vector<WaveData> waves;
    for (const std::string& item : layout.ListProperty(object, "waves"))
        waves.push_back(ParseWave(object, layout, item, waves.size() + 1));
    if (waves.empty()) layout.Fail(object, "a spawner needs its \"waves\", e.g. \"4 x templates/mobs/Grunt.json over 8\"");
    if (!(wavesInterval >= WaveData::MIN_SECONDS && wavesInterval <= WaveData::MAX_SECONDS))
        layout.Fail(object, "\"wavesInterval\" must be " + SecondsRange() + " seconds");
    int64_t mobs = 0;
    for (const WaveData& wave : waves) mobs += wave.CountMobs;
    layout.SpendMobs(object, mobs);

    engine::GameObject& piece =
        layout.AddPiece(SPAWNER_PIECE, layout.TilePosition(layout.TileOf(object), SPAWNER_Y), "Spawner", object);
    auto* spawner = piece.GetComponent<MobCreator>();
    spawner->SetIndex(index);
    spawner->SetWavesInterval(wavesInterval);
    spawner->SetWaves(std::move(waves));
}

void BuildEndlessSpawner(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    layout.AddPiece(ENDLESS_SPAWNER_PIECE, layout.TilePosition(layout.TileOf(object), SPAWNER_Y), "EndlessSpawner", object);
}

} // namespace

TW_REGISTER_MARKER(Spawner, "spawner", BuildSpawner)
TW_REGISTER_MARKER(EndlessSpawner, "endlessSpawner", BuildEndlessSpawner)

} // namespace game
