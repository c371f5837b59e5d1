#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// A map saved by the Tiled editor in its JSON format (.tmj), read into plain data: the map
// and tile size, the map's properties, tile layers as arrays of tile ids and object layers
// with their objects. Only what stage layouts use is accepted: finite orthogonal maps whose
// tile data is a plain array or base64 (uncompressed or zlib). Image layers are editor
// references and are skipped. Every fault is a LoadError naming the file, the map, layer or
// object, and the problem; nothing is read outside the file's own data.
struct TiledMap {
    enum class PropertyType { STRING, INT, FLOAT, BOOL, COLOR, FILE, OBJECT };

    // A custom property as Tiled types it.
    struct Property {
        std::string Name;
        PropertyType Type = PropertyType::STRING;
        std::string Text;    // string, color and file values
        double Number = 0.0; // int, float and object (an object id) values
        bool Flag = false;   // bool values
    };

    enum class Shape { RECTANGLE, POINT, ELLIPSE, POLYGON, POLYLINE, TILE, TEXT };

    // In pixels, x to the right and y down from the map's top-left corner.
    struct Point {
        double X = 0.0;
        double Y = 0.0;
    };

    struct Object {
        int64_t Id = 0;
        std::string Name;
        // "class" (Tiled 1.9) or "type" (earlier and later versions): what the object marks.
        std::string Class;
        Shape Kind = Shape::RECTANGLE;
        double X = 0.0;
        double Y = 0.0;
        double Width = 0.0;
        double Height = 0.0;
        double Rotation = 0.0;     // degrees, clockwise
        std::vector<Point> Points; // polygon and polyline vertices, relative to (X, Y)
        uint32_t Gid = 0;          // tile objects, flip flags removed
        std::vector<Property> Properties;
        std::string LayerName;

        const Property* FindProperty(std::string_view name) const;
    };

    struct TileLayer {
        int64_t Id = 0;
        std::string Name;
        // Width × height tile ids, row by row from the top row, flip flags removed; 0 is empty.
        std::vector<uint32_t> Gids;
        std::vector<Property> Properties;
    };

    struct ObjectLayer {
        int64_t Id = 0;
        std::string Name;
        std::vector<Object> Objects;
        std::vector<Property> Properties;
    };

    struct Tileset {
        uint32_t FirstGid = 1;
        std::string Source; // an external tileset file, relative to the map; empty when embedded
        std::string Name;   // embedded tilesets
    };

    // Tiled keeps the flipped and rotated state of a tile in the top three bits of its id.
    static constexpr uint32_t FLIP_FLAGS = 0xE0000000u;
    // Bounds that keep a hostile file from asking for huge allocations.
    static constexpr int32_t MAX_SIDE = 1024;
    static constexpr int32_t MAX_TILE_PIXELS = 4096;

    std::string File; // as errors name it
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t TileWidth = 0;
    int32_t TileHeight = 0;
    std::string Orientation;
    std::vector<Property> Properties;
    std::vector<TileLayer> TileLayers;
    std::vector<ObjectLayer> ObjectLayers;
    std::vector<Tileset> Tilesets;

    // Reads a map from its text; `file` names it in errors.
    static TiledMap Parse(std::string_view text, const std::string& file);
    // Reads a map file from any path (tools take maps from outside assets/).
    static TiledMap ReadFile(const std::filesystem::path& path, const std::string& file);
    // Reads a map under the assets directory.
    static TiledMap Load(const AssetDatabase& assets, const std::string& path);

    const TileLayer* FindTileLayer(std::string_view name) const;
    const Property* FindProperty(std::string_view name) const;
    // The tile id at a column and row (row 0 at the top); both must be inside the map.
    uint32_t GidAt(const TileLayer& layer, int32_t column, int32_t row) const;

    // How errors name places in a map: `layer "ground"`, `object 7 ("spawn")`.
    static std::string LayerPlace(const std::string& name);
    static std::string ObjectPlace(const Object& object);
    static const char* TypeName(PropertyType type);
};

} // namespace engine
