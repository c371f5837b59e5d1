// The "tutorial" marker of a stage map: a mark on an open ground tile that asks for one kind
// of tower. Placing a tower of exactly that kind on it starts the stage's first spawners and
// the essentials' routes (the first level's stages start no other way).
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/WorldText.h"
#include "game/loader/LayoutBuilder.h"
#include "game/loader/MarkerRegistry.h"
#include "game/world/TowerBase.h"
#include "game/world/TutorialObject.h"
#include "game/placeable/WorldObjectData.h"

#include <string>

namespace game {

namespace {

constexpr const char* TUTORIAL_PIECE = "maps/pieces/TutorialMark.json";
// The mark lies on the top face of the ground block.
constexpr float MARK_Y = 0.5f;

TowerBase& LoadTower(const engine::TiledMap::Object& object, LayoutBuilder& layout, const std::string& path)
{
    engine::GameObject* tower = nullptr;
    try {
        tower = &layout.Assets().LoadTemplate(path);
    } catch (const engine::LoadError& e) {
        layout.Fail(object, "\"tower\": " + e.Problem());
    }
    auto* example = tower->GetComponent<TowerBase>();
    if (!example) layout.Fail(object, "\"" + path + "\" is not a tower template (it has no tower kind)");
    return *example;
}

void BuildTutorial(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    const std::string path = layout.StringProperty(object, "tower", "");
    if (path.empty()) layout.Fail(object, "a tutorial mark needs its \"tower\", e.g. \"templates/towers/Crossbow.json\"");
    const engine::Vec2i tile = layout.TileOf(object);
    if (!layout.HasGround(tile) || layout.HasObstacle(tile))
        layout.Fail(object, "a tutorial mark needs open ground, where a tower can stand");
    TowerBase& example = LoadTower(object, layout, path);

    engine::GameObject& piece = layout.AddPiece(TUTORIAL_PIECE, layout.TilePosition(tile, MARK_Y), "TutorialMark", object);
    piece.GetComponent<TutorialObject>()->SetTowerExample(&example);
    // The caption names the tower the player carries under that name.
    const auto* data = example.GetComponent<WorldObjectData>();
    if (auto* caption = piece.GetComponentInChildren<engine::WorldText>(true); caption && data)
        caption->SetText("Place " + data->ItemName() + " here");
}

} // namespace

TW_REGISTER_MARKER(Tutorial, "tutorial", BuildTutorial)

} // namespace game
