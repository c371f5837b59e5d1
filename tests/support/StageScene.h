#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

// A copy of the game's assets in `dir`, for runs of the program that change or add files.
inline std::filesystem::path CopyAssets(const TempDir& dir)
{
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::copy(TIDEWELL_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    return assets;
}

// The level scene as a running stage has it, in a copy of the assets: "StageScene" is
// "LevelScene" with the first stage's layout on its grid and every spawner started at once,
// the way a stage gets going. Returns the assets directory.
inline std::filesystem::path AssetsWithStageScene(const TempDir& dir)
{
    const std::filesystem::path assets = CopyAssets(dir);
    std::string scene = ReadFile(assets / "scenes" / "LevelScene.json");
    const std::string parent = "\"_levelParent\": 10,";
    const size_t at = scene.find(parent);
    const size_t end = scene.rfind(']');
    if (at == std::string::npos || end == std::string::npos || end < at)
        throw std::logic_error("LevelScene.json no longer has the map this fixture fills");
    scene.insert(end, R"(, {"name": "Starter", "components": [{"type": "SpawnerStarter", "fields": {"_mapHandler": 11}}]})");
    scene.insert(at + parent.size(), R"( "_levelPrefab": "maps/Level1-1.tmj",)");
    dir.Write("assets/scenes/StageScene.json", scene);
    return assets;
}

} // namespace testing_support
