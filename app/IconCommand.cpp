/*
 * Gathers a list of pictures to draw from the game's own data and hands it to RenderIcons, which
 * does the drawing and writing. Run reads the flags, stops early where nothing could be drawn,
 * then queues catalogue items, maps, player skins and mobs in that order. The helpers append to
 * one shared job list and take the output root separately from the assets they read. Jobs hold
 * plain pointers to templates loaded through the runtime, so the runtime has to stay alive until
 * RenderIcons returns.
 */
#include "app/IconCommand.h"

#include "app/ClientRunner.h"
#include "app/CommandLine.h"
#include "engine/platform/Runtime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "game/flow/GameSetup.h"
#include "game/services/LevelData.h"
#include "game/services/LevelIcon.h"
#include "game/economy/InventoryData.h"
#include "game/meta/PlayerSkins.h"
#include "game/mobs/MobData.h"
#include "game/placeable/WorldObjectData.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace app {

namespace {

constexpr const char* CATALOGUE = "data/InventoryData.json";
constexpr const char* LEVELS = "data/LevelData.json";
constexpr const char* PLAYER = "templates/Player.json";
// Serves twice: joined to the assets directory to list the files on disk, and as the prefix of the
// template path given to the asset database.
constexpr const char* MOBS = "templates/mobs";

// The endless arena's floor, which the towers panel shows before a run as a stage's map.
constexpr const char* ARENA = "maps/Arena.tmj";

// A map without a picture of its own, once.
void AddMap(const engine::GameObject* layout, const std::filesystem::path& root, std::set<const engine::GameObject*>& seen,
            std::vector<IconJob>& jobs)
{
    // A stage without a layout is skipped, and a layout used by several stages is queued only the
    // first time.
    if (!layout || !seen.insert(layout).second) return;
    const std::string path = game::LevelIcon::RenderedPicturePath(layout->Name());
    const auto* icon = layout->GetComponent<game::LevelIcon>();
    // A sprite that already points at the rendered path is this command's own earlier output, so
    // the map is drawn again; only a different path counts as a picture of its own.
    if (icon && icon->LevelSprite && icon->LevelSprite->Path() != path) return;
    jobs.push_back({IconJob::Kind::Map, layout, layout->Name(), root / path});
}

// Every stage map of the level list and the arena.
void AddMaps(engine::AssetDatabase& assets, const std::filesystem::path& root, std::vector<IconJob>& jobs)
{
    const auto levels = assets.Load<game::LevelData>(LEVELS);
    std::set<const engine::GameObject*> seen;
    for (int32_t level = 0; level < levels->CountLevels(); ++level) {
        for (int32_t stage = 0; stage < 5; ++stage) AddMap(levels->GetStage(level, stage), root, seen, jobs);
    }
    // Shares the set with the stages, so an arena that is also a stage layout gives one job.
    AddMap(&assets.LoadTemplate(ARENA), root, seen, jobs);
}

// Every skin model of the player, for the skin shop's items.
void AddSkins(engine::GameObject& player, const std::filesystem::path& root, std::vector<IconJob>& jobs)
{
    const auto* skins = player.GetComponent<game::PlayerSkins>();
    if (!skins) return;
    for (const engine::Ref<engine::GameObject>& skin : skins->Skins()) {
        if (skin) jobs.push_back({IconJob::Kind::Item, skin.Get(), skin->Name(), root / game::PlayerSkins::PicturePath(skin->Name())});
    }
}

// Every mob kind with a picture, for the enemy pointers; a template without MobData (the
// ranged kinds' bolt) has none.
void AddMobs(const std::filesystem::path& assetsDir, engine::AssetDatabase& assets, const std::filesystem::path& root,
             std::vector<IconJob>& jobs)
{
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop and no mob jobs
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / MOBS, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the jobs and their output lines in the same
    // order on every machine.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const engine::GameObject& mob = assets.LoadTemplate(std::string(MOBS) + "/" + file);
        const auto* data = mob.GetComponent<game::MobData>();
        // The file name comes from the picture the mob's data refers to, not from the template's
        // name, so the result lands where the game looks for it.
        if (data && data->Image) jobs.push_back({IconJob::Kind::Mob, &mob, data->Name, root / data->Image->Path()});
    }
}

} // namespace

IconCommand::IconCommand(std::vector<std::string> args) : _args(std::move(args)) {}

int IconCommand::Run(std::ostream& out) const
{
    std::filesystem::path assetsDir = DefaultAssetsDir();
    std::optional<std::filesystem::path> outDir;
    int side = DEFAULT_SIZE;
    for (size_t i = 0; i < _args.size(); ++i) {
        const std::string& a = _args[i];
        // Moves the index onto the value, so the loop does not read it as a flag next. The
        // following argument is taken whatever it looks like: "--out --size" sets the directory to
        // "--size".
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= _args.size()) throw UsageError("icons: " + a + " needs a value");
            return _args[++i];
        };
        if (a == "--assets") assetsDir = value();
        else if (a == "--out") outDir = value();
        else if (a == "--size") side = static_cast<int>(ParseInteger(a, value(), 16, 1024));
        else throw UsageError("icons: unknown argument " + a);
    }
    // Checked after the flags, so a usage error is reported on any build, and before the assets
    // are loaded.
    if (!HasWindowedClient()) {
        std::fprintf(stderr, "tidewell: icons: this build has no windowed client to draw with\n");
        return 2;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "tidewell: icons: no display to draw on (DISPLAY is not set); run under xvfb-run\n");
        return 2;
    }

    engine::Runtime runtime({assetsDir, 1});
    game::RegisterGameFormats(runtime.Assets());
    const auto catalogue = runtime.Assets().Load<game::InventoryData>(CATALOGUE);
    std::vector<IconJob> jobs;
    std::set<const game::WorldObject*> seen;
    for (const game::InventoryItemData& group : catalogue->Groups()) {
        for (const game::InventoryItem& item : group.GetItems()) {
            const game::WorldObject* prefab = item.ItemWorldObject();
            // Items sharing a template give one job, named after the first of them in catalogue
            // order.
            if (!prefab || !seen.insert(prefab).second) continue;
            // A picture of the template's own is drawn by hand: it is left alone.
            const auto* data = prefab->GetComponent<game::WorldObjectData>();
            if (!data || data->ItemSprite()) continue;
            const std::string path = game::InventoryItem::RenderedPicturePath(item.ItemName());
            // An output directory replaces only the root; the path below it stays the same, so the
            // result can be copied over the assets directory.
            jobs.push_back({IconJob::Kind::Item, &prefab->GetGameObject(), item.ItemName(), (outDir ? *outDir : assetsDir) / path});
        }
    }
    AddMaps(runtime.Assets(), outDir ? *outDir : assetsDir, jobs);
    AddSkins(runtime.Assets().LoadTemplate(PLAYER), outDir ? *outDir : assetsDir, jobs);
    // Mobs need both directories: the templates are listed under the assets even when the pictures
    // go elsewhere.
    AddMobs(assetsDir, runtime.Assets(), outDir ? *outDir : assetsDir, jobs);
    return RenderIcons(jobs, side, out);
}

} // namespace app
