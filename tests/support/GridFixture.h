#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "game/services/GameConfig.h"
#include "game/services/GameProperties.h"
#include "game/map/BorderPoint.h"
#include "game/map/MapHandler.h"
#include "game/map/PathCreator.h"
#include "game/placeable/WorldObject.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A level built from a picture, top row first: '.' ground, '#' ground with an obstacle on it,
// ' ' a hole. Map column c and row r stand at x = c, z = height - 1 - r, so after the grid is
// built the cell of map column c, row r is Cell(c + 1, height - r) (the grid has a rim of one
// cell all round).
class GridFixture {
public:
    GridFixture(engine::Scene& scene, const std::vector<std::string>& rows)
    {
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows.front().size());
        engine::GameObject& level = scene.CreateObject("Level");
        engine::GameObject& layout = scene.CreateObject("Layout", &level.GetTransform());
        const int mapBlock = engine::Layers::NameToLayer("MapBlock");
        const int obstacle = engine::Layers::NameToLayer("Obstacle");
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const char k = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (k == ' ') continue;
                const float z = static_cast<float>(h - 1 - r);
                Block(scene, layout, "Ground", mapBlock, {static_cast<float>(c), 0.0f, z});
                if (k == '#') Block(scene, layout, "Obstacle", obstacle, {static_cast<float>(c), 1.0f, z});
            }
        }
        for (const engine::Vec3 p : {engine::Vec3{0, 0, 0}, engine::Vec3{static_cast<float>(w - 1), 0, static_cast<float>(h - 1)}}) {
            engine::GameObject& border = scene.CreateObject("Border", &layout.GetTransform());
            border.GetTransform().SetLocalPosition(p);
            border.AddComponent<game::BorderPoint>();
        }
        engine::GameObject& mapObject = scene.CreateObject("Map");
        Map = mapObject.AddComponent<game::MapHandler>();
        Map->SetLevelParent(&level.GetTransform());
        Map->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
        Map->SetLevel(&layout);
        Level = &level;
        Height = h;
    }

    // The cell of map column c, row r (row 0 at the top of the picture).
    game::GroundObject& At(int c, int r) { return Map->Cell(c + 1, Height - r); }
    // The world position of a cell's centre at the height mobs walk at.
    static engine::Vec3 Centre(const game::GroundObject& cell) { return cell.Trigger->GetTransform().Position(); }

    game::MapHandler* Map = nullptr;
    engine::GameObject* Level = nullptr;
    int Height = 0;

private:
    static void Block(engine::Scene& scene, engine::GameObject& layout, const char* name, int layer, const engine::Vec3& at)
    {
        engine::GameObject& block = scene.CreateObject(name, &layout.GetTransform());
        block.SetLayer(layer);
        block.GetTransform().SetLocalPosition(at);
        block.AddComponent<engine::BoxCollider>();
    }
};

// Tuning values written into a temporary asset and given to a GameConfig in the scene.
inline game::GameConfig& MakeGameConfig(engine::Scene& scene, const TempDir& dir, float detectionRadius,
                                        float waveStartInterval = 10.0f, int gemChance = 20)
{
    dir.Write("assets/data/Props.json", "{\"type\": \"GameProperties\", \"fields\": {\"_pathDetectionRadius\": " +
                                            std::to_string(detectionRadius) + ", \"_waveStartInterval\": " +
                                            std::to_string(waveStartInterval) + ", \"_gemSpawnChance\": " +
                                            std::to_string(gemChance) + "}}");
    engine::AssetDatabase assets(dir.Path() / "assets");
    auto& config = *scene.CreateObject("Config").AddComponent<game::GameConfig>();
    config.SetProperties(assets.Load<game::GameProperties>("data/Props.json"));
    return config;
}

} // namespace testing_support
