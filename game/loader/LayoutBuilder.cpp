/*
 * Turns a parsed tile map into a level template: a root object in the template store, with ground
 * and obstacle pieces, marker objects and two border points as its children. Build fixes the
 * order, since each stage leans on the one before: the layers are found and checked, the root is
 * made from the map's properties, then tiles, markers and border points hang under it. Marker
 * builders receive this object and call back into its position, template, property and budget
 * methods. Problems found on the way go to Fail, which throws a LoadError naming the map file and
 * the place; Build then removes the half-built root.
 */
#include "game/loader/LayoutBuilder.h"

#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/services/LevelIcon.h"
#include "game/map/BorderPoint.h"
#include "game/map/LevelPoint.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace game {

using engine::TiledMap;
using engine::Vec2i;
using engine::Vec3;

namespace {

// The place named in errors about the map as a whole; PropertyPlace extends it for a single map
// property.
constexpr const char* MAP_PLACE = "map";
// The map properties of the LevelIcon.
constexpr const char* ICON_PROPERTY = "icon";
constexpr const char* GROUND_PIECE_PROPERTY = "groundPiece";
constexpr const char* OBSTACLE_PIECE_PROPERTY = "obstaclePiece";
// The order matters: BuildRoot reads these by index into x, y and z.
constexpr const char* OFFSET_PROPERTIES[3] = {"offsetX", "offsetY", "offsetZ"};
// Which kind of level the map is: a stage (a start and an exit) or an endless arena (a start).
constexpr const char* KIND_PROPERTY = "kind";
// Also the kind of a map that does not name one.
constexpr const char* STAGE_KIND = "stage";
constexpr const char* ARENA_KIND = "arena";

// The shortest text that reads back as the same float, without the locale.
std::string ShortNumber(float value)
{
    // The shortest form of a float needs about 15 characters at most, as in "-1.1754944e-38", so
    // the conversion cannot run out of room and its error code is not looked at.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// "maps/Harbour.tmx" gives "Harbour". The result names the root and is also the key under which
// BuildRoot looks for a rendered picture, so renaming a map file changes both. The fallback covers
// paths without a file name, such as an empty one.
std::string MapStem(const std::string& path)
{
    const std::string stem = std::filesystem::path(path).stem().string();
    return stem.empty() ? std::string("Layout") : stem;
}

} // namespace

LayoutBuilder::LayoutBuilder(engine::AssetDatabase& assets, const TiledMap& map, const MarkerRegistry& markers)
    : _assets(assets), _map(map), _markers(markers)
{
}

// The returned root belongs to the template store, so it outlives the map and the builder, which
// both end with this call.
engine::GameObject& LayoutBuilder::LoadAsset(engine::AssetDatabase& assets, const std::string& path)
{
    const TiledMap map = TiledMap::Load(assets, path);
    return LayoutBuilder(assets, map).Build(MapStem(path));
}

// The root's name comes from the real file, not from `shownName`, which is only passed on to the
// map's reader.
engine::GameObject& LayoutBuilder::LoadFile(engine::AssetDatabase& assets, const std::filesystem::path& file,
                                            const std::string& shownName)
{
    const TiledMap map = TiledMap::ReadFile(file, shownName);
    return LayoutBuilder(assets, map).Build(MapStem(file.string()));
}

// One builder serves one build: neither the budget nor the layer pointers are reset here, so a
// second run would go on counting from the first. Both loaders make a fresh builder for each map.
engine::GameObject& LayoutBuilder::Build(const std::string& rootName)
{
    // Runs outside the try block because no root exists yet and there is nothing to take back.
    CheckTileLayers();
    try {
        BuildRoot(rootName);
        // CheckTileLayers has thrown if there was no ground layer, so the pointer is set here.
        // Obstacles are optional and may still be null.
        BuildTiles(*_ground, _groundPiece, GROUND_Y, "Ground");
        if (_obstacles) BuildTiles(*_obstacles, _obstaclePiece, OBSTACLE_Y, "Obstacle");
        BuildMarkers();
        CheckLevelPoints();
        BuildBorderPoints();
    } catch (...) {
        // A half-built layout must not stay in the store: nothing refers to it.
        if (_root) {
            engine::Scene& store = _assets.TemplateStore();
            store.Destroy(*_root);
            store.ProcessDestroyed();
            _root = nullptr;
        }
        // Passes on the same exception, so the caller still sees the original file, place and
        // problem.
        throw;
    }
    return *_root;
}

// Sets `_ground` and `_obstacles`, which the tile queries and BuildTiles use afterwards. They
// point into the map's own layer list, so that list must not change during the build. Of two
// layers with the same name, the later one would be used.
void LayoutBuilder::CheckTileLayers()
{
    for (const TiledMap::TileLayer& layer : _map.TileLayers) {
        if (layer.Name == GROUND_LAYER) _ground = &layer;
        else if (layer.Name == OBSTACLE_LAYER) _obstacles = &layer;
        else Fail(TiledMap::LayerPlace(layer.Name), "unknown tile layer; a stage map has \"ground\" and \"obstacles\"");
    }
    if (!_ground) Fail(MAP_PLACE, "no tile layer named \"ground\"");
    bool anyGround = false;
    // A gid of 0 is an empty cell; any other value counts as a tile.
    for (const uint32_t gid : _ground->Gids) anyGround = anyGround || gid != 0;
    if (!anyGround) Fail(TiledMap::LayerPlace(GROUND_LAYER), "the layer has no tiles; a stage needs ground");
    if (!_obstacles) return;
    for (int32_t row = 0; row < _map.Height; ++row) {
        for (int32_t column = 0; column < _map.Width; ++column) {
            // Both layers are known by now, so the two queries can be compared cell by cell. The
            // first obstacle over a hole, in row order, is the one reported.
            if (HasObstacle({column, row}) && !HasGround({column, row})) {
                Fail(TiledMap::LayerPlace(OBSTACLE_LAYER), "the obstacle at column " + std::to_string(column) +
                                                               ", row " + std::to_string(row) +
                                                               " has no ground below it");
            }
        }
    }
}

// Checks the property names first, so a misspelt one is reported instead of quietly giving way to
// a default. Then it reads all values and creates the root last. A new map property has to be
// added to the list of known names here and to the error text.
void LayoutBuilder::BuildRoot(const std::string& rootName)
{
    for (const Property& p : _map.Properties) {
        bool known = p.Name == ICON_PROPERTY || p.Name == KIND_PROPERTY || p.Name == GROUND_PIECE_PROPERTY ||
                     p.Name == OBSTACLE_PIECE_PROPERTY;
        for (const char* offset : OFFSET_PROPERTIES) known = known || p.Name == offset;
        if (!known) {
            Fail(PropertyPlace(MAP_PLACE, p.Name), "unknown map property; a stage map has \"icon\", \"kind\", "
                                                    "\"groundPiece\", \"obstaclePiece\", "
                                                    "\"offsetX\", \"offsetY\" and \"offsetZ\"");
        }
    }
    const std::string kindPlace = PropertyPlace(MAP_PLACE, KIND_PROPERTY);
    const std::string kind = ReadString(_map.FindProperty(KIND_PROPERTY), kindPlace, STAGE_KIND);
    if (kind != STAGE_KIND && kind != ARENA_KIND)
        Fail(kindPlace, "\"" + kind + "\" is not a kind of map; use \"stage\" or \"arena\"");
    // Read later by CheckLevelPoints, which lets an arena do without an exit.
    _arena = kind == ARENA_KIND;
    _groundPiece = ReadString(_map.FindProperty(GROUND_PIECE_PROPERTY), PropertyPlace(MAP_PLACE, GROUND_PIECE_PROPERTY), GROUND_PIECE);
    _obstaclePiece =
        ReadString(_map.FindProperty(OBSTACLE_PIECE_PROPERTY), PropertyPlace(MAP_PLACE, OBSTACLE_PIECE_PROPERTY), OBSTACLE_PIECE);
    // Read everything before the root exists, so a bad value leaves nothing behind.
    std::string iconPath = ReadString(_map.FindProperty(ICON_PROPERTY), PropertyPlace(MAP_PLACE, ICON_PROPERTY), "");
    // Without a picture of its own the map shows the one rendered from its layout, if any.
    if (iconPath.empty() && std::filesystem::is_regular_file(_assets.Root() / LevelIcon::RenderedPicturePath(rootName)))
        iconPath = LevelIcon::RenderedPicturePath(rootName);
    // Stays null when the map names no icon and no rendered picture exists on disk; the level then
    // simply has no sprite.
    std::shared_ptr<engine::Sprite> sprite;
    if (!iconPath.empty()) {
        // The cast itself checks nothing; it relies on LoadAsset having been asked for the Sprite
        // type.
        sprite = std::static_pointer_cast<engine::Sprite>(_assets.LoadAsset(
            iconPath, engine::Sprite::StaticType(), _map.File, PropertyPlace(MAP_PLACE, ICON_PROPERTY)));
    }
    float offset[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const char* name = OFFSET_PROPERTIES[i];
        // The bound below is written as "not within" rather than "beyond" so that a NaN, for which
        // every comparison is false, is refused too.
        offset[i] = ReadFloat(_map.FindProperty(name), PropertyPlace(MAP_PLACE, name), 0.0f);
        // The LevelIcon's bound on its Offset.
        if (!(std::abs(offset[i]) <= LevelIcon::MAX_OFFSET))
            Fail(PropertyPlace(MAP_PLACE, name), "a level is shifted at most " +
                                                     MapBudget::Grouped(static_cast<int64_t>(LevelIcon::MAX_OFFSET)) +
                                                     " units either way, not " + ShortNumber(offset[i]));
    }
    // The shift is only recorded, here and in the LevelIcon. The root is not moved, so tiles and
    // pieces keep plain tile coordinates, and a builder that needs world positions has to add the
    // offset itself.
    _offset = {offset[0], offset[1], offset[2]};

    _root = &_assets.TemplateStore().CreateUnsynced(rootName, nullptr);
    auto* icon = _root->AddComponent<LevelIcon>();
    icon->LevelSprite = std::move(sprite);
    icon->Offset = {offset[0], offset[1], offset[2]};
}

// Loads the piece template once and places one instance for each filled cell. Only whether a gid
// is 0 matters, so the tile picked in the map editor does not change which piece appears. The cell
// at column 3, row 0 of the ground becomes "Ground 3,0". A piece that fails to load is reported
// against the layer.
void LayoutBuilder::BuildTiles(const TiledMap::TileLayer& layer, const std::string& piece, float y, const char* name)
{
    const std::string place = TiledMap::LayerPlace(layer.Name);
    engine::GameObject& original = _assets.LoadTemplate(piece, _map.File, place);
    engine::Scene& store = _assets.TemplateStore();
    for (int32_t row = 0; row < _map.Height; ++row) {
        for (int32_t column = 0; column < _map.Width; ++column) {
            if (_map.GidAt(layer, column, row) == 0) continue;
            engine::GameObject& tile = store.InstantiateUnsynced(original, &_root->GetTransform());
            tile.SetName(std::string(name) + " " + std::to_string(column) + "," + std::to_string(row));
            tile.GetTransform().SetLocalPosition(TilePosition({column, row}, y));
        }
    }
}

// Markers are built in map order, so a builder can find what earlier markers have added under the
// root. The decoration builders use this to lay their floor pieces just once.
void LayoutBuilder::BuildMarkers()
{
    for (const TiledMap::ObjectLayer& layer : _map.ObjectLayers) {
        for (const TiledMap::Object& object : layer.Objects) BuildMarker(object);
    }
}

// Runs the builder registered for the marker's class, charges what it made to the budget, then
// refuses properties the builder never asked for. A builder must therefore read each property it
// allows, even on paths where the value goes unused, or a valid marker is rejected.
void LayoutBuilder::BuildMarker(const TiledMap::Object& object)
{
    if (object.Class.empty()) Fail(object, "no marker class; set the object's class to one of " + _markers.ClassList());
    const MarkerRegistry::Builder* builder = _markers.Find(object.Class);
    if (!builder) Fail(object, "unknown marker class \"" + object.Class + "\" (known: " + _markers.ClassList() + ")");
    // The names belong to one marker only; kept over, they would let a property read for the
    // previous marker pass on this one.
    _usedProperties.clear();
    // Taken before the builder runs: with 200 children so far, those from index 200 on are this
    // marker's.
    const size_t firstNewChild = _root->GetTransform().Children().size();
    (*builder)(object, *this);
    SpendMarker(object, firstNewChild);
    for (const Property& p : object.Properties) {
        if (!_usedProperties.count(p.Name))
            Fail(PropertyPlace(TiledMap::ObjectPlace(object), p.Name),
                 "not a property of marker class \"" + object.Class + "\"");
    }
}

namespace {

// Counts the object itself and everything below it, so a holder with three childless children
// counts as 4.
int64_t ObjectsIn(const engine::Transform& t)
{
    int64_t count = 1;
    for (const engine::Transform* child : t.Children()) count += ObjectsIn(*child);
    return count;
}

} // namespace

// Charges a finished marker twice: for the objects it created, and for standing on its tile.
void LayoutBuilder::SpendMarker(const TiledMap::Object& object, size_t firstNewChild)
{
    // What the builder added hangs under the root's children from `firstNewChild` on.
    const std::vector<engine::Transform*>& children = _root->GetTransform().Children();
    int64_t objects = 0;
    for (size_t i = firstNewChild; i < children.size(); ++i) objects += ObjectsIn(*children[i]);
    // The budget answers with an empty text while the amount fits and with the problem once it
    // does not; the other Spend methods use the same convention.
    if (const std::string problem = _budget.AddMarkerObjects(objects); !problem.empty()) Fail(object, problem);
    // The builder has checked the marker lies inside the map: a point, a rectangle's centre or
    // a route's first vertex.
    double x = object.X, y = object.Y;
    // A polyline's points are relative to the object's own position, so the first vertex is added
    // to it.
    if (object.Kind == TiledMap::Shape::POLYLINE && !object.Points.empty()) {
        x += object.Points.front().X;
        y += object.Points.front().Y;
    } else if (object.Kind != TiledMap::Shape::POINT) {
        x += object.Width * 0.5;
        y += object.Height * 0.5;
    }
    // The clamp keeps the tile inside the grid even when the position falls exactly on the far
    // edge: on a map 20 columns wide, column 20 becomes 19.
    const double column = std::clamp(std::floor(x / _map.TileWidth), 0.0, static_cast<double>(_map.Width - 1));
    const double row = std::clamp(std::floor(y / _map.TileHeight), 0.0, static_cast<double>(_map.Height - 1));
    const Vec2i tile{static_cast<int32_t>(column), static_cast<int32_t>(row)};
    if (const std::string problem = _budget.AddMarkerOn(tile); !problem.empty()) Fail(object, problem);
}

// The total runs over all markers of the map, so the error names the marker that went past the
// limit, which need not be the largest one.
void LayoutBuilder::SpendMobs(const TiledMap::Object& object, int64_t mobs)
{
    if (const std::string problem = _budget.AddMobs(mobs); !problem.empty()) Fail(object, problem);
}

// The decoration builders call this once the lattice is set and before their templates are loaded,
// so an oversized lattice fails first.
void LayoutBuilder::SpendDecorationPoints(const TiledMap::Object& object, double points)
{
    if (const std::string problem = _budget.AddDecorationPoints(points); !problem.empty()) Fail(object, problem);
}

// Looks for LevelPoint components in the finished tree rather than for marker classes, so it must
// run after BuildMarkers. An arena may have an exit; it just does not need one.
void LayoutBuilder::CheckLevelPoints() const
{
    // Several points of a type are allowed: the stage takes the last one of each.
    std::vector<LevelPoint*> points;
    _root->GetComponentsInChildren(points, true);
    bool start = false, end = false;
    for (const LevelPoint* p : points) {
        start = start || p->PointType() == LevelTypePoint::START_POINT;
        end = end || p->PointType() == LevelTypePoint::END_POINT;
    }
    if (!start) Fail(MAP_PLACE, "no \"start\" marker; the player needs a place to start");
    if (!end && !_arena) {
        Fail(MAP_PLACE, "no \"end\" marker; a stage needs its exit portal (an endless arena says \"kind\" = \"arena\")");
    }
}

// On a map of 20 by 10 tiles the first corner is tile (0, 9) at x 0, z 0 and the second is tile
// (19, 0) at x 19, z 9: the lowest corner, then the highest.
void LayoutBuilder::BuildBorderPoints()
{
    // In this order: the grid takes its corners from the first two border points.
    const Vec3 corners[2] = {TilePosition({0, _map.Height - 1}, 0.0f), TilePosition({_map.Width - 1, 0}, 0.0f)};
    for (const Vec3& corner : corners) {
        engine::GameObject& point = _assets.TemplateStore().CreateUnsynced("BorderPoint", &_root->GetTransform());
        point.GetTransform().SetLocalPosition(corner);
        point.AddComponent<BorderPoint>();
    }
}

// A rectangle belongs to the tile under its centre, so it may overlap neighbours. With tiles 64
// wide, a rectangle at X 100 and 40 wide has its centre at 120, which is column 1. A position
// exactly on the map's right or bottom edge is already outside.
Vec2i LayoutBuilder::TileOf(const TiledMap::Object& object) const
{
    const bool point = object.Kind == TiledMap::Shape::POINT;
    if (!point && object.Kind != TiledMap::Shape::RECTANGLE)
        Fail(object, "\"" + object.Class + "\" markers are points or rectangles");
    // A rectangle's centre is worked out below from its corner and size, which holds only without
    // rotation.
    if (object.Rotation != 0.0) Fail(object, "\"" + object.Class + "\" markers must not be rotated");
    const double x = point ? object.X : object.X + object.Width * 0.5;
    const double y = point ? object.Y : object.Y + object.Height * 0.5;
    const double column = std::floor(x / _map.TileWidth);
    const double row = std::floor(y / _map.TileHeight);
    // Compared as doubles first: a far-off position must not be cast to an int.
    if (column < 0.0 || row < 0.0 || column >= _map.Width || row >= _map.Height) Fail(object, "stands outside the map");
    return {static_cast<int32_t>(column), static_cast<int32_t>(row)};
}

// Map rows count downwards while z grows upwards, so rows are flipped: with a height of 10, row 0
// lies at z 9 and row 9 at z 0. The result is the tile's centre, local to the root.
Vec3 LayoutBuilder::TilePosition(Vec2i tile, float y) const
{
    return {static_cast<float>(tile.x), y, static_cast<float>(_map.Height - 1 - tile.y)};
}

// A missing layer and a tile outside the map both count as empty, so callers may ask about any
// tile. The range check has to come before the lookup.
bool LayoutBuilder::Occupied(const TiledMap::TileLayer* layer, Vec2i tile) const
{
    if (!layer || tile.x < 0 || tile.y < 0 || tile.x >= _map.Width || tile.y >= _map.Height) return false;
    return _map.GidAt(*layer, tile.x, tile.y) != 0;
}

// Places a copy of the template under the root, where SpendMarker will count it. The position is
// local to the root, as TilePosition gives it; the marker itself serves only to name the place if
// loading fails.
engine::GameObject& LayoutBuilder::AddPiece(const std::string& templatePath, const Vec3& localPosition,
                                            const std::string& name, const TiledMap::Object& object)
{
    engine::GameObject& original = _assets.LoadTemplate(templatePath, _map.File, TiledMap::ObjectPlace(object));
    engine::GameObject& piece = _assets.TemplateStore().InstantiateUnsynced(original, &_root->GetTransform());
    piece.SetName(name);
    piece.GetTransform().SetLocalPosition(localPosition);
    return piece;
}

// Hands out the loaded template itself, not a copy, so a change made through the reference would
// reach everything else that uses it. Loading errors are rethrown against the marker, with `what`
// telling which of its templates failed.
engine::GameObject& LayoutBuilder::MarkerTemplate(const TiledMap::Object& object, const std::string& what,
                                                  const std::string& path)
{
    try {
        return _assets.LoadTemplate(path);
    } catch (const engine::LoadError& e) {
        // A fault of the path itself (no such file, leaves assets/) has no place of its own.
        if (e.File() == path && e.Place().empty()) Fail(object, what + ": " + e.Problem());
        // The fault lies inside the template or in a file it refers to, so that file and the place
        // in it are kept in the message; an empty place is shown as "/".
        Fail(object, what + ": " + e.File() + ": " + (e.Place().empty() ? "/" : e.Place()) + ": " + e.Problem());
    }
}

// ---- Properties ----------------------------------------------------------------------------

std::string LayoutBuilder::PropertyPlace(const std::string& owner, std::string_view name)
{
    // Gives, for example: map, property "icon".
    return owner + ", property \"" + std::string(name) + "\"";
}

// Notes the name as known to the builder even when the marker does not have it; BuildMarker
// compares against these notes afterwards. Property readers for markers must go through here.
const LayoutBuilder::Property* LayoutBuilder::Take(const TiledMap::Object& object, std::string_view name)
{
    _usedProperties.emplace(name);
    return object.FindProperty(name);
}

std::string LayoutBuilder::ReadString(const Property* property, const std::string& place,
                                      const std::string& fallback) const
{
    // Only a missing property takes the fallback. One that is present but empty is returned as the
    // empty text.
    if (!property) return fallback;
    if (property->Type != TiledMap::PropertyType::STRING)
        Fail(place, std::string("expected a string property, not ") + TiledMap::TypeName(property->Type));
    return property->Text;
}

float LayoutBuilder::ReadFloat(const Property* property, const std::string& place, float fallback) const
{
    if (!property) return fallback;
    // Whole numbers are accepted, so a speed may be written as 2 as well as 2.0.
    if (property->Type != TiledMap::PropertyType::FLOAT && property->Type != TiledMap::PropertyType::INT)
        Fail(place, std::string("expected a float property, not ") + TiledMap::TypeName(property->Type));
    // Converting a double beyond the float range is undefined, so the size is checked before the
    // cast; infinity is refused here too.
    if (std::abs(property->Number) > FLT_MAX) Fail(place, "the value is too large");
    return static_cast<float>(property->Number);
}

std::string LayoutBuilder::StringProperty(const TiledMap::Object& object, std::string_view name,
                                          const std::string& fallback)
{
    return ReadString(Take(object, name), PropertyPlace(TiledMap::ObjectPlace(object), name), fallback);
}

float LayoutBuilder::FloatProperty(const TiledMap::Object& object, std::string_view name, float fallback)
{
    return ReadFloat(Take(object, name), PropertyPlace(TiledMap::ObjectPlace(object), name), fallback);
}

int32_t LayoutBuilder::IntProperty(const TiledMap::Object& object, std::string_view name, int32_t fallback)
{
    const Property* property = Take(object, name);
    if (!property) return fallback;
    // Unlike the float reader this takes no other number type: a float property fails even when
    // its value is whole.
    if (property->Type != TiledMap::PropertyType::INT) {
        Fail(PropertyPlace(TiledMap::ObjectPlace(object), name),
             std::string("expected an int property, not ") + TiledMap::TypeName(property->Type));
    }
    return static_cast<int32_t>(property->Number); // the parser keeps ints within 32 bits
}

// Splits at semicolons and trims each entry: "a.json; ;b c.json;" gives "a.json" and "b c.json".
// Order and repeats are kept, since repeats can carry meaning, as in a decoration's weighting. A
// missing property gives an empty list, which the caller has to judge.
std::vector<std::string> LayoutBuilder::ListProperty(const TiledMap::Object& object, std::string_view name)
{
    std::vector<std::string> items;
    std::istringstream list(StringProperty(object, name, ""));
    for (std::string item; std::getline(list, item, ';');) {
        const size_t first = item.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        const size_t last = item.find_last_not_of(" \t\r\n");
        items.push_back(item.substr(first, last - first + 1));
    }
    return items;
}

bool LayoutBuilder::BoolProperty(const TiledMap::Object& object, std::string_view name, bool fallback)
{
    const Property* property = Take(object, name);
    if (!property) return fallback;
    // Only a real bool is taken; the text "true" or the number 1 fails.
    if (property->Type != TiledMap::PropertyType::BOOL) {
        Fail(PropertyPlace(TiledMap::ObjectPlace(object), name),
             std::string("expected a bool property, not ") + TiledMap::TypeName(property->Type));
    }
    return property->Flag;
}

void LayoutBuilder::Fail(const TiledMap::Object& object, const std::string& problem) const
{
    Fail(TiledMap::ObjectPlace(object), problem);
}

// Does not return. Callers rely on that and use what they have just checked without a further
// branch, as BuildMarker does with the builder it looked up.
void LayoutBuilder::Fail(const std::string& place, const std::string& problem) const
{
    throw engine::LoadError(_map.File, place, problem);
}

} // namespace game
