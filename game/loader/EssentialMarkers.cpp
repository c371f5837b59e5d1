// The "essential" marker of a stage map: an essential the player must protect. A point or
// rectangle is an essential standing on its tile; a polyline is a route, whose first vertex
// is where the essential starts and whose further vertices are the points it travels to, each
// standing for the tile it lies in. The route's speed and pauses are the marker's properties.
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/loader/LayoutBuilder.h"
#include "game/loader/MarkerRegistry.h"
#include "game/services/WaveData.h"
#include "game/world/EssentialController.h"
#include "game/world/EssentialObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr const char* STANDING_TEMPLATE = "templates/essentials/Lighthouse.json";
constexpr const char* TRAVELLING_TEMPLATE = "templates/essentials/Wagon.json";
// Essentials stand on the top face of the ground block, as the level points do.
constexpr float ESSENTIAL_Y = 0.5f;

std::string PointName(size_t index) { return "route point " + std::to_string(index + 1); }

std::string TileName(engine::Vec2i tile)
{
    return "column " + std::to_string(tile.x) + ", row " + std::to_string(tile.y);
}

// The tiles of the route, one per vertex, checked to lie inside the map.
std::vector<engine::Vec2i> RouteTiles(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    if (object.Kind != engine::TiledMap::Shape::POLYLINE) return {layout.TileOf(object)};
    if (object.Rotation != 0.0) layout.Fail(object, "an essential's route must not be rotated");
    if (object.Points.empty()) layout.Fail(object, "the route has no points");
    const engine::TiledMap& map = layout.Map();
    std::vector<engine::Vec2i> tiles;
    for (size_t i = 0; i < object.Points.size(); ++i) {
        const double column = std::floor((object.X + object.Points[i].X) / map.TileWidth);
        const double row = std::floor((object.Y + object.Points[i].Y) / map.TileHeight);
        // Compared as doubles first: a far-off point must not be cast to an int.
        if (!(column >= 0.0 && row >= 0.0 && column < map.Width && row < map.Height))
            layout.Fail(object, PointName(i) + " lies outside the map");
        tiles.push_back({static_cast<int32_t>(column), static_cast<int32_t>(row)});
    }
    return tiles;
}

// A walking essential needs open ground on every tile it passes, points and legs alike.
void CheckGround(const engine::TiledMap::Object& object, LayoutBuilder& layout, engine::Vec2i tile,
                 const std::string& where)
{
    if (!layout.HasGround(tile))
        layout.Fail(object, where + " is over a hole at " + TileName(tile) + "; a walking essential needs ground (or set \"flying\")");
    if (layout.HasObstacle(tile)) layout.Fail(object, where + " runs into the obstacle at " + TileName(tile));
}

// Every tile a straight leg from `a` to `b` crosses, walked in small steps along the line.
void CheckLeg(const engine::TiledMap::Object& object, LayoutBuilder& layout, engine::Vec2i a, engine::Vec2i b,
              const std::string& where)
{
    const int32_t steps = 4 * std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int32_t s = 1; s < steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        const engine::Vec2i tile{static_cast<int32_t>(std::lround(a.x + (b.x - a.x) * t)),
                                 static_cast<int32_t>(std::lround(a.y + (b.y - a.y) * t))};
        CheckGround(object, layout, tile, where);
    }
}

void CheckWalkable(const engine::TiledMap::Object& object, LayoutBuilder& layout, const std::vector<engine::Vec2i>& tiles)
{
    for (size_t i = 0; i < tiles.size(); ++i) {
        CheckGround(object, layout, tiles[i], (tiles.size() == 1 ? std::string("the essential") : PointName(i)));
        if (i > 0)
            CheckLeg(object, layout, tiles[i - 1], tiles[i],
                     "the leg from " + PointName(i - 1) + " to " + PointName(i));
    }
}

void BuildEssential(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    const bool route = object.Kind == engine::TiledMap::Shape::POLYLINE;
    const std::string templatePath = layout.StringProperty(object, "template", route ? TRAVELLING_TEMPLATE : STANDING_TEMPLATE);
    const bool flying = layout.BoolProperty(object, "flying", false);
    const engine::TiledMap::Property* speedGiven = object.FindProperty("speed");
    const bool timingGiven = speedGiven || object.FindProperty("startDelay") || object.FindProperty("pointDelay");
    const float speed = layout.FloatProperty(object, "speed", 2.0f);
    const float startDelay = layout.FloatProperty(object, "startDelay", 1.0f);
    const float pointDelay = layout.FloatProperty(object, "pointDelay", 1.0f);
    if (!(speed > 0.0f)) layout.Fail(object, "\"speed\" must be above 0");
    const auto delay = [](float seconds) { return seconds >= 0.0f && seconds <= WaveData::MAX_SECONDS; };
    if (!delay(startDelay) || !delay(pointDelay))
        layout.Fail(object, "\"startDelay\" and \"pointDelay\" must be 0 to " +
                                std::to_string(static_cast<int32_t>(WaveData::MAX_SECONDS)) + " seconds");

    const std::vector<engine::Vec2i> tiles = RouteTiles(object, layout);
    if (!flying) CheckWalkable(object, layout, tiles);

    engine::GameObject& piece = layout.AddPiece(templatePath, layout.TilePosition(tiles[0], ESSENTIAL_Y), "Essential", object);
    if (!piece.GetComponentInChildren<EssentialObject>(true))
        layout.Fail(object, "\"" + templatePath + "\" is not an essential template (it has no EssentialObject)");
    auto* controller = piece.GetComponentInChildren<EssentialController>(true);
    if (!controller) {
        if (route || timingGiven)
            layout.Fail(object, "\"" + templatePath + "\" has no EssentialController, so it cannot travel a route");
        return;
    }
    controller->SetSpeed(speed);
    controller->SetStartDelay(startDelay);
    controller->SetPointDelay(pointDelay);
    engine::Scene& store = layout.Assets().TemplateStore();
    const engine::Transform& root = layout.Root().GetTransform();
    for (size_t i = 0; i < tiles.size(); ++i) {
        engine::GameObject& point = store.CreateUnsynced("Point " + std::to_string(i + 1), &controller->GetTransform());
        point.GetTransform().SetPosition(root.TransformPoint(layout.TilePosition(tiles[i], ESSENTIAL_Y)));
    }
}

} // namespace

TW_REGISTER_MARKER(Essential, "essential", BuildEssential)

} // namespace game
