/*
 * Checks authored content before play and turns values that would stall a stage or an endless run
 * into a LoadError. CheckAuthoredScene goes through the objects of one scene and hands each stage
 * manager's level list to CheckLevelData, which asks StageProblem about each layout. The helpers
 * return a text, empty for no problem, and the callers add the place and throw, so the first fault
 * ends the check. CheckDataFiles relies on loading itself to find faults. RegisterGameFormats has
 * to run before a stage map is loaded, since it ties the .tmj extension to its loader.
 */
#include "game/flow/GameSetup.h"

#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/flow/EndlessModeManager.h"
#include "game/services/LevelData.h"
#include "game/flow/StageManager.h"
#include "game/loader/LayoutBuilder.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"
#include "game/world/TutorialObject.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace game {

namespace {

constexpr const char* DATA_FOLDER = "data";

// "Level/Spawners/Spawner": the names from the scene's root down to the object.
std::string ObjectPath(const engine::GameObject& object)
{
    // Starts with the object's own name and puts each parent's name in front on the way up.
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

// The problem with one stage's layout that would keep the stage from ending; empty if none.
std::string StageProblem(const engine::GameObject& layout, bool firstLevel)
{
    std::vector<MobCreator*> spawners;
    layout.GetComponentsInChildren(spawners, true);
    // This return also keeps `indices` from being empty where its first element is read below.
    if (spawners.empty()) return "has no spawner: the stage could never be won";
    int32_t mobs = 0;
    // A set, so spawners that share an index count as one group and the groups come out in rising
    // order.
    std::set<int32_t> indices;
    for (const MobCreator* spawner : spawners) {
        mobs += spawner->GetMobsCount();
        indices.insert(spawner->Index());
    }
    // The sum counts, not each spawner: one that releases nothing passes as long as another
    // releases a mob.
    if (mobs <= 0) return "its spawners release no mob: the stage could never be won";
    // Counting starts at the lowest index present, not at 0, so {1, 2} passes here. With {0, 1, 3}
    // `expected` is 2 when 3 comes up, and the message says the indices jump from 1 to 3. The
    // first index matches by definition, so `expected - 1` in the message is an index that exists.
    int32_t expected = *indices.begin();
    for (const int32_t index : indices) {
        if (index != expected)
            return "its spawner indices jump from " + std::to_string(expected - 1) + " to " + std::to_string(index) +
                   ": the spawners of index " + std::to_string(index) + " would never start";
        ++expected;
    }
    // The remaining rules hold for the first level alone, where the tutorial mark has to start the
    // stage.
    if (!firstLevel) return {};
    std::vector<TutorialObject*> marks;
    layout.GetComponentsInChildren(marks, true);
    if (marks.empty()) return "has no tutorial mark: on the first level nothing else starts a stage";
    if (*indices.begin() != 0)
        return "its first spawner group is index " + std::to_string(*indices.begin()) +
               ": the tutorial mark starts the spawners of index 0";
    return {};
}

} // namespace

void CheckLevelData(const LevelData& levels)
{
    const std::string& file = levels.Path();
    if (levels.CountLevels() == 0) throw engine::LoadError(file, "/_levels", "a level list needs a level");
    for (size_t i = 0; i < levels.Levels().size(); ++i) {
        const Level& level = levels.Levels()[i];
        // Written as the path inside the list's file and counted from 0: the fourth stage of the
        // third level is "/_levels/2/_stagesPrefabs/3".
        const std::string place = "/_levels/" + std::to_string(i) + "/_stagesPrefabs";
        // Checked before the stages are visited, so GetStage is asked just for indices the level
        // has.
        if (level.StageCount() != StageManager::STAGES_PER_LEVEL)
            throw engine::LoadError(file, place, "a level has " + std::to_string(StageManager::STAGES_PER_LEVEL) +
                                                     " stages, not " + std::to_string(level.StageCount()));
        for (int32_t stage = 0; stage < StageManager::STAGES_PER_LEVEL; ++stage) {
            const engine::GameObject* layout = level.GetStage(stage);
            const std::string stagePlace = place + "/" + std::to_string(stage);
            if (!layout) throw engine::LoadError(file, stagePlace, "no stage layout");
            const std::string problem = StageProblem(*layout, i == 0);
            if (!problem.empty()) throw engine::LoadError(file, stagePlace, "stage \"" + layout->Name() + "\" " + problem);
        }
    }
}

void RegisterGameFormats(engine::AssetDatabase& assets)
{
    // Stage layouts are Tiled maps: "maps/Level1-1.tmj" loads as a layout template.
    assets.RegisterTemplateLoader(".tmj", &LayoutBuilder::LoadAsset);
}

void CheckDataFiles(engine::AssetDatabase& assets)
{
    const std::filesystem::path folder = assets.Root() / DATA_FOLDER;
    std::error_code ec;
    std::vector<std::string> files;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and no file is loaded. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    }
    // In name order, so the first fault reported is the same on every machine.
    std::sort(files.begin(), files.end());
    // The result is not needed: a broken file shows itself by the LoadError thrown while it loads.
    // The name is joined with "/" by hand, so it reads the same on each platform.
    for (const std::string& name : files) assets.LoadAnyAsset(std::string(DATA_FOLDER) + "/" + name);
}

void CheckAuthoredScene(const engine::Scene& scene, const std::string& file)
{
    std::vector<MobCreator*> spawners;
    scene.FindObjectsOfType(spawners, true);
    for (const MobCreator* spawner : spawners) {
        const std::vector<WaveData>& waves = spawner->Waves();
        for (size_t i = 0; i < waves.size(); ++i) {
            const std::string problem = MobCreator::WaveProblem(waves[i]);
            if (problem.empty()) continue;
            throw engine::LoadError(file,
                                    "object \"" + ObjectPath(spawner->GetGameObject()) + "\", MobCreator _waves/" +
                                        std::to_string(i),
                                    problem);
        }
    }
    std::vector<EndlessModeManager*> arenas;
    scene.FindObjectsOfType(arenas, true);
    for (const EndlessModeManager* arena : arenas) {
        const auto& kit = arena->MobKit();
        // One empty entry is enough to refuse the kit: the endless mode draws from the whole kit
        // at random, so the gap would show up in some spawns and not in others.
        const bool hole = std::any_of(kit.begin(), kit.end(), [](const engine::Ref<MobBase>& mob) { return !mob; });
        if (kit.empty() || hole)
            throw engine::LoadError(file, "object \"" + ObjectPath(arena->GetGameObject()) + "\", EndlessModeManager _mobKit",
                                    kit.empty() ? "the mob kit is empty: the endless run would never start"
                                                : "the mob kit has an empty entry");
    }
    std::vector<StageManager*> stages;
    scene.FindObjectsOfType(stages, true);
    for (const StageManager* stage : stages) {
        // A stage manager without a list is passed over. Faults found in the list name the list's
        // own file, not the scene's.
        if (stage->Levels()) CheckLevelData(*stage->Levels());
    }
}

} // namespace game
