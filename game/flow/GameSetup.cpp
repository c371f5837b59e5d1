#include "game/flow/GameSetup.h"

#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/map/LayoutBuilder.h"
#include "game/mobs/MobCreator.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace game {

namespace {

constexpr const char* DATA_FOLDER = "data";

// "Level/Spawners/Spawner": the names from the scene's root down to the object.
std::string ObjectPath(const engine::GameObject& object)
{
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

} // namespace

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
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    }
    // In name order, so the first fault reported is the same on every machine.
    std::sort(files.begin(), files.end());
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
}

} // namespace game
