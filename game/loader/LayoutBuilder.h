#pragma once

#include "engine/core/Vec2i.h"
#include "engine/core/Vec3.h"
#include "engine/content/TiledMap.h"
#include "game/map/MapBudget.h"
#include "game/loader/MarkerRegistry.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetDatabase;
class GameObject;
} // namespace engine

namespace game {

// Turns a Tiled stage map into the layout template the ground grid takes: a root object
// (with the map's LevelIcon) in the template store, holding a ground block for every tile of
// the "ground" layer, an obstacle for every tile of the "obstacles" layer, what the map's
// marker objects stand for (built by the marker registry) and the two border points at the
// map's corners. Tile column c and row r (row 0 at the top) stand at layout-local x = c,
// z = height - 1 - r; one tile is one world unit. Nothing built here runs: the store never
// does, and the grid copies the layout into the level scene.
class LayoutBuilder {
public:
    static constexpr const char* GROUND_LAYER = "ground";
    static constexpr const char* OBSTACLE_LAYER = "obstacles";
    static constexpr const char* GROUND_PIECE = "maps/pieces/Ground.json";
    static constexpr const char* OBSTACLE_PIECE = "maps/pieces/Obstacle.json";
    static constexpr float GROUND_Y = 0.0f;
    static constexpr float OBSTACLE_Y = 1.0f;

    LayoutBuilder(engine::AssetDatabase& assets, const engine::TiledMap& map,
                  const MarkerRegistry& markers = MarkerRegistry::Instance());

    // Builds the layout into the template store; its root has no parent. A fault in the map
    // is a LoadError, and then nothing of the layout is left in the store.
    engine::GameObject& Build(const std::string& rootName);

    // The template loader for maps under assets/ ("maps/Level1-1.tmj").
    static engine::GameObject& LoadAsset(engine::AssetDatabase& assets, const std::string& path);
    // A map file from any path (a designer's work in progress); `shownName` names it in errors.
    static engine::GameObject& LoadFile(engine::AssetDatabase& assets, const std::filesystem::path& file,
                                        const std::string& shownName);

    // What the markers built so far have asked for in total.
    const MapBudget& Budget() const { return _budget; }

    // ---- For marker builders ----
    const engine::TiledMap& Map() const { return _map; }
    engine::AssetDatabase& Assets() const { return _assets; }
    engine::GameObject& Root() const { return *_root; }
    // An endless arena (map property "kind" = "arena") has a start and no exit.
    bool IsArena() const { return _arena; }
    // The shift of the whole level (map properties offsetX/Y/Z), applied after its grid is built.
    engine::Vec3 Offset() const { return _offset; }

    // What a marker adds to the map's totals (see MapBudget); over the budget is an error
    // naming the marker.
    void SpendMobs(const engine::TiledMap::Object& object, int64_t mobs);
    void SpendDecorationPoints(const engine::TiledMap::Object& object, double points);

    // The tile (column, row) an object stands in: a point's position or a rectangle's centre.
    engine::Vec2i TileOf(const engine::TiledMap::Object& object) const;
    // The layout-local position of a tile's centre at a height.
    engine::Vec3 TilePosition(engine::Vec2i tile, float y) const;
    bool HasGround(engine::Vec2i tile) const { return Occupied(_ground, tile); }
    bool HasObstacle(engine::Vec2i tile) const { return Occupied(_obstacles, tile); }
    // A copy of a template under the root, at a layout-local position; `object` is the map
    // object it is made for, named when the template is missing.
    engine::GameObject& AddPiece(const std::string& templatePath, const engine::Vec3& localPosition,
                                 const std::string& name, const engine::TiledMap::Object& object);
    // The template at `path` that a marker uses as `what` (a wave, a decoration). A fault is
    // an error naming the map, the marker and `what`, and when it lies inside another file
    // (the template or an animation or material it uses), that file and place too.
    engine::GameObject& MarkerTemplate(const engine::TiledMap::Object& object, const std::string& what,
                                       const std::string& path);

    // An object's custom properties. Each read marks the property as used; a property that
    // the marker's builder did not read is an error when it is done, so a misspelt name shows.
    std::string StringProperty(const engine::TiledMap::Object& object, std::string_view name,
                               const std::string& fallback);
    float FloatProperty(const engine::TiledMap::Object& object, std::string_view name, float fallback);
    int32_t IntProperty(const engine::TiledMap::Object& object, std::string_view name, int32_t fallback);
    bool BoolProperty(const engine::TiledMap::Object& object, std::string_view name, bool fallback);
    // A string property holding a list separated by ';': its items, trimmed, empty ones left
    // out (none when the property is missing).
    std::vector<std::string> ListProperty(const engine::TiledMap::Object& object, std::string_view name);

    [[noreturn]] void Fail(const engine::TiledMap::Object& object, const std::string& problem) const;
    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const;

private:
    using Property = engine::TiledMap::Property;

    void CheckTileLayers();
    void BuildRoot(const std::string& rootName);
    void BuildTiles(const engine::TiledMap::TileLayer& layer, const std::string& piece, float y, const char* name);
    void BuildMarkers();
    void BuildMarker(const engine::TiledMap::Object& object);
    void CheckLevelPoints() const;
    void BuildBorderPoints();
    bool Occupied(const engine::TiledMap::TileLayer* layer, engine::Vec2i tile) const;
    void SpendMarker(const engine::TiledMap::Object& object, size_t firstNewChild);

    const Property* Take(const engine::TiledMap::Object& object, std::string_view name);
    std::string ReadString(const Property* property, const std::string& place, const std::string& fallback) const;
    float ReadFloat(const Property* property, const std::string& place, float fallback) const;
    static std::string PropertyPlace(const std::string& owner, std::string_view name);

    engine::AssetDatabase& _assets;
    const engine::TiledMap& _map;
    const MarkerRegistry& _markers;
    const engine::TiledMap::TileLayer* _ground = nullptr;
    const engine::TiledMap::TileLayer* _obstacles = nullptr;
    engine::GameObject* _root = nullptr;
    bool _arena = false;
    // The ground and obstacle pieces (map properties "groundPiece", "obstaclePiece"), so that a
    // level can have its own colours.
    std::string _groundPiece = GROUND_PIECE;
    std::string _obstaclePiece = OBSTACLE_PIECE;
    engine::Vec3 _offset;
    MapBudget _budget;
    std::set<std::string, std::less<>> _usedProperties; // of the marker being built
};

} // namespace game
