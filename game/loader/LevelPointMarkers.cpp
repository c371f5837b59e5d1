// The "start" and "end" markers of a stage map: where the player starts and where the exit
// portal stands, each on an open ground tile. An endless arena has a start and no end.
#include "game/loader/LayoutBuilder.h"
#include "game/loader/MarkerRegistry.h"

namespace game {

namespace {

constexpr const char* START_PIECE = "maps/pieces/StartPoint.json";
constexpr const char* END_PIECE = "maps/pieces/EndPoint.json";
// Level points stand on the top face of the ground block.
constexpr float POINT_Y = 0.5f;

void BuildLevelPoint(const engine::TiledMap::Object& object, LayoutBuilder& layout, const char* piece, const char* name)
{
    const engine::Vec2i tile = layout.TileOf(object);
    if (!layout.HasGround(tile))
        layout.Fail(object, "stands over a hole; \"" + object.Class + "\" markers need ground");
    if (layout.HasObstacle(tile))
        layout.Fail(object, "stands on an obstacle; \"" + object.Class + "\" markers need open ground");
    layout.AddPiece(piece, layout.TilePosition(tile, POINT_Y), name, object);
}

void BuildStartPoint(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    BuildLevelPoint(object, layout, START_PIECE, "StartPoint");
}

void BuildEndPoint(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    if (layout.IsArena()) layout.Fail(object, "an arena has no \"end\" marker");
    BuildLevelPoint(object, layout, END_PIECE, "EndPoint");
}

} // namespace

TW_REGISTER_MARKER(StartPoint, "start", BuildStartPoint)
TW_REGISTER_MARKER(EndPoint, "end", BuildEndPoint)

} // namespace game
