// The "decoration" and "decorationArea" markers of a stage map: generators that scatter
// decorations (plants, stones, grass) when the stage starts. A "decoration" marker decorates
// the whole open floor of the stage; a "decorationArea" rectangle decorates just itself.
#include "engine/physics/Collider.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/map/EnvironmentGenerator.h"
#include "game/map/FloorObject.h"
#include "game/loader/LayoutBuilder.h"
#include "game/loader/MarkerRegistry.h"
#include "game/map/TransformEnvironmentGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game {

namespace {

using engine::TiledMap;
using engine::Vec2i;
using engine::Vec3;

// The decoration templates, written "templates/decor/Grass.json; templates/decor/Stone.json".
// A template may be listed more than once to be picked more often.
std::vector<engine::Ref<engine::GameObject>> ReadObjects(const TiledMap::Object& object, LayoutBuilder& layout)
{
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (const std::string& path : layout.ListProperty(object, "objects")) {
        engine::GameObject* original = &layout.MarkerTemplate(object, "decoration \"" + path + "\"", path);
        // A collider would block the cells, the mobs and the player it stands among.
        if (original->GetComponentInChildren<engine::Collider>(true))
            layout.Fail(object, "decoration \"" + path + "\" has a collider; decorations must not block anything");
        objects.emplace_back(original);
    }
    if (objects.empty())
        layout.Fail(object, "a decoration marker needs its \"objects\", e.g. \"templates/decor/GrassTuft.json\"");
    return objects;
}

// The area a generator's lattice covers in the world, for a rectangle of the map given in
// tiles (columns `left` to `right`, rows `top` to `bottom`): where the grid puts those tiles
// (map column c at grid column c + 1), shifted by the map's offset, and the world origin,
// which every lattice area holds.
DecorationGenerator::Area WorldArea(const LayoutBuilder& layout, double left, double top, double right, double bottom)
{
    const double height = layout.Map().Height;
    const Vec3 offset = layout.Offset();
    DecorationGenerator::Area area;
    area.MinX = static_cast<float>(std::min(0.0, left + 0.5 + offset.x));
    area.MaxX = static_cast<float>(std::max(0.0, right + 0.5 + offset.x));
    area.MinZ = static_cast<float>(std::min(0.0, height - bottom + 0.5 + offset.z));
    area.MaxZ = static_cast<float>(std::max(0.0, height - top + 0.5 + offset.z));
    return area;
}

// The marker's lattice; its points count against the map's budget, taken over `area`.
void ReadLattice(const TiledMap::Object& object, LayoutBuilder& layout, DecorationGenerator& generator,
                 const DecorationGenerator::Area& area)
{
    const float step = layout.FloatProperty(object, "step", 1.0f);
    const float deviation = layout.FloatProperty(object, "deviation", 0.0f);
    const float indent = layout.FloatProperty(object, "indent", 0.0f);
    const float scale = layout.FloatProperty(object, "scale", 1.0f);
    if (!(step >= DecorationGenerator::MIN_STEP)) layout.Fail(object, "\"step\" must be at least 0.1");
    if (!(deviation >= 0.0f)) layout.Fail(object, "\"deviation\" must be 0 or more");
    if (!(indent >= 0.0f)) layout.Fail(object, "\"indent\" must be 0 or more");
    if (!(scale > 0.0f)) layout.Fail(object, "\"scale\" must be above 0");
    generator.SetLattice(step, deviation, indent, scale);
    layout.SpendDecorationPoints(object, generator.LatticePoints(area));
    generator.SetObjectsToSpawn(ReadObjects(object, layout));
}

bool OpenFloor(const LayoutBuilder& layout, Vec2i tile) { return layout.HasGround(tile) && !layout.HasObstacle(tile); }

// The open floor of a layout (ground without an obstacle) as rectangles of whole tiles, found
// by a greedy sweep: each rectangle grows right as far as the row allows, then down while
// every tile below its width is free too.
class FloorSweep {
public:
    explicit FloorSweep(const LayoutBuilder& layout)
        : _layout(layout), _width(layout.Map().Width), _height(layout.Map().Height),
          _taken(static_cast<size_t>(_width) * static_cast<size_t>(_height), false)
    {
    }

    // Calls `add(first tile, columns, rows)` for each rectangle, top row first.
    template <class Add>
    void Run(Add add)
    {
        for (int32_t r = 0; r < _height; ++r) {
            for (int32_t c = 0; c < _width; ++c) {
                if (!Free(c, r)) continue;
                int32_t w = 1;
                while (c + w < _width && Free(c + w, r)) ++w;
                int32_t h = 1;
                while (r + h < _height && RowFree(c, w, r + h)) ++h;
                for (int32_t j = 0; j < h; ++j)
                    for (int32_t i = 0; i < w; ++i) _taken[Index(c + i, r + j)] = true;
                add(Vec2i{c, r}, w, h);
            }
        }
    }

private:
    size_t Index(int32_t c, int32_t r) const { return static_cast<size_t>(r) * static_cast<size_t>(_width) + static_cast<size_t>(c); }
    bool Free(int32_t c, int32_t r) const { return !_taken[Index(c, r)] && OpenFloor(_layout, {c, r}); }
    bool RowFree(int32_t c, int32_t w, int32_t r) const
    {
        for (int32_t i = 0; i < w; ++i) {
            if (!Free(c + i, r)) return false;
        }
        return true;
    }

    const LayoutBuilder& _layout;
    int32_t _width;
    int32_t _height;
    std::vector<bool> _taken;
};

// Tags the open floor for the generators with FloorObject pieces (one per rectangle of the
// sweep), so decorations spread across tile seams and keep away only from real edges: holes,
// obstacles and the rim. Done once per layout.
void BuildFloor(LayoutBuilder& layout)
{
    engine::GameObject& root = layout.Root();
    if (root.GetComponentInChildren<FloorObject>(true)) return;
    engine::Scene& store = layout.Assets().TemplateStore();
    engine::Transform& floor = store.CreateUnsynced("Floor", &root.GetTransform()).GetTransform();
    FloorSweep(layout).Run([&](Vec2i tile, int32_t columns, int32_t rows) {
        const Vec3 first = layout.TilePosition(tile, LayoutBuilder::GROUND_Y);
        const Vec3 last = layout.TilePosition({tile.x + columns - 1, tile.y + rows - 1}, LayoutBuilder::GROUND_Y);
        engine::GameObject& piece =
            store.CreateUnsynced("Floor " + std::to_string(tile.x) + "," + std::to_string(tile.y), &floor);
        piece.GetTransform().SetLocalPosition((first + last) * 0.5f);
        piece.GetTransform().SetLocalScale({static_cast<float>(columns), 1.0f, static_cast<float>(rows)});
        piece.AddComponent<FloorObject>();
    });
}

void BuildDecoration(const TiledMap::Object& object, LayoutBuilder& layout)
{
    layout.TileOf(object); // a point or rectangle inside the map, not rotated
    BuildFloor(layout);
    engine::GameObject& holder =
        layout.Assets().TemplateStore().CreateUnsynced("Decoration " + std::to_string(object.Id), &layout.Root().GetTransform());
    const TiledMap& map = layout.Map();
    ReadLattice(object, layout, *holder.AddComponent<EnvironmentGenerator>(),
                WorldArea(layout, 0.0, 0.0, map.Width, map.Height));
}

void BuildDecorationArea(const TiledMap::Object& object, LayoutBuilder& layout)
{
    const TiledMap& map = layout.Map();
    if (object.Kind != TiledMap::Shape::RECTANGLE || !(object.Width > 0.0) || !(object.Height > 0.0))
        layout.Fail(object, "\"decorationArea\" markers are rectangles");
    if (object.Rotation != 0.0) layout.Fail(object, "\"decorationArea\" markers must not be rotated");
    const double left = object.X / map.TileWidth, right = (object.X + object.Width) / map.TileWidth;
    const double top = object.Y / map.TileHeight, bottom = (object.Y + object.Height) / map.TileHeight;
    if (left < 0.0 || top < 0.0 || right > map.Width || bottom > map.Height) layout.Fail(object, "reaches outside the map");
    // Every tile the rectangle touches must be open floor: no decoration over holes or obstacles.
    for (auto r = static_cast<int32_t>(std::floor(top)); r < static_cast<int32_t>(std::ceil(bottom)); ++r) {
        for (auto c = static_cast<int32_t>(std::floor(left)); c < static_cast<int32_t>(std::ceil(right)); ++c) {
            if (!OpenFloor(layout, {c, r}))
                layout.Fail(object, "covers column " + std::to_string(c) + ", row " + std::to_string(r) +
                                        ", which is not open ground");
        }
    }
    engine::Scene& store = layout.Assets().TemplateStore();
    engine::GameObject& holder =
        store.CreateUnsynced("DecorationArea " + std::to_string(object.Id), &layout.Root().GetTransform());
    auto* generator = holder.AddComponent<TransformEnvironmentGenerator>();
    ReadLattice(object, layout, *generator, WorldArea(layout, left, top, right, bottom));
    // Tile column c spans x = c - 0.5 to c + 0.5; row r spans z = height - 1 - r -/+ 0.5.
    engine::GameObject& plane = store.CreateUnsynced("Plane", &holder.GetTransform());
    const auto x = static_cast<float>((left + right) * 0.5 - 0.5);
    const auto z = static_cast<float>(map.Height - 0.5 - (top + bottom) * 0.5);
    plane.GetTransform().SetLocalPosition({x, LayoutBuilder::GROUND_Y, z});
    plane.GetTransform().SetLocalScale({static_cast<float>(right - left), 1.0f, static_cast<float>(bottom - top)});
    generator->SetPlanes({engine::Ref<engine::Transform>(&plane.GetTransform())});
}

} // namespace

TW_REGISTER_MARKER(Decoration, "decoration", BuildDecoration)
TW_REGISTER_MARKER(DecorationArea, "decorationArea", BuildDecorationArea)

} // namespace game
