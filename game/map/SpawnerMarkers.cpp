// The "spawner" marker of a stage map: a spawner on the tile, with its group index, the pause
// between its waves and the waves themselves. The "endlessSpawner" marker of an endless arena:
// a spawner that the endless mode hands its mobs one at a time.
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "game/map/LayoutBuilder.h"
#include "game/map/MarkerRegistry.h"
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
    if (*end != '\0' || !(duration > 0.0f) || !std::isfinite(duration))
        layout.Fail(object, where + ": the duration must be a number of seconds above 0");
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
    if (!(wavesInterval > 0.0f)) layout.Fail(object, "\"wavesInterval\" must be above 0");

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
