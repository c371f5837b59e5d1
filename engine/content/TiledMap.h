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
        // As typed in the editor; names may repeat, FindProperty gives the first.
        std::string Name;
        // Which of the values below holds it.
        PropertyType Type = PropertyType::STRING;
        std::string Text;    // string, color and file values
        double Number = 0.0; // int, float and object (an object id) values
        bool Flag = false;   // bool values
    };

    enum class Shape { RECTANGLE, POINT, ELLIPSE, POLYGON, POLYLINE, TILE, TEXT };

    // In pixels, x to the right and y down from the map's top-left corner.
    struct Point {
        // Pixels right of the map's left edge.
        double X = 0.0;
        // Pixels down from the map's top edge.
        double Y = 0.0;
    };

    struct Object {
        // As the editor gave it, 0 to INT32_MAX.
        int64_t Id = 0;
        // May be empty.
        std::string Name;
        // "class" (Tiled 1.9) or "type" (earlier and later versions): what the object marks.
        std::string Class;
        // What the object is drawn as in the editor; rectangle unless marked otherwise.
        Shape Kind = Shape::RECTANGLE;
        // Pixels from the map's left edge, as Tiled stores it: the top-left corner (bottom-left for tile objects).
        double X = 0.0;
        // Pixels down from the map's top edge, with the same corner rule.
        double Y = 0.0;
        // Pixels; 0 for points and when not given.
        double Width = 0.0;
        // Pixels; 0 for points and when not given.
        double Height = 0.0;
        double Rotation = 0.0;     // degrees, clockwise
        std::vector<Point> Points; // polygon and polyline vertices, relative to (X, Y)
        uint32_t Gid = 0;          // tile objects, flip flags removed
        // The object's custom properties.
        std::vector<Property> Properties;
        // The name of the object layer it lies in.
        std::string LayerName;

        // The first of its properties of that name, or nullptr.
        const Property* FindProperty(std::string_view name) const;
    };

    struct TileLayer {
        // As the editor gave it (0 when the file gives none).
        int64_t Id = 0;
        // Unique among the map's tile layers.
        std::string Name;
        // Width × height tile ids, row by row from the top row, flip flags removed; 0 is empty.
        std::vector<uint32_t> Gids;
        // The layer's custom properties.
        std::vector<Property> Properties;
    };

    struct ObjectLayer {
        // As the editor gave it (0 when the file gives none).
        int64_t Id = 0;
        // The layer's name in the editor.
        std::string Name;
        // In the file's order.
        std::vector<Object> Objects;
        // The layer's custom properties.
        std::vector<Property> Properties;
    };

    struct Tileset {
        // The tile id of the tileset's first tile; ids from here up to the next tileset's are its own.
        uint32_t FirstGid = 1;
        std::string Source; // an external tileset file, relative to the map; empty when embedded
        std::string Name;   // embedded tilesets
    };

    // Tiled keeps the flipped and rotated state of a tile in the top three bits of its id.
    static constexpr uint32_t FLIP_FLAGS = 0xE0000000u;
    // Bounds that keep a hostile file from asking for huge allocations.
    static constexpr int32_t MAX_SIDE = 1024;
    // The largest tile width or height, in pixels.
    static constexpr int32_t MAX_TILE_PIXELS = 4096;

    std::string File; // as errors name it
    // Tiles across, 1 to MAX_SIDE.
    int32_t Width = 0;
    // Tiles down, 1 to MAX_SIDE.
    int32_t Height = 0;
    // Pixels of one tile, 1 to MAX_TILE_PIXELS.
    int32_t TileWidth = 0;
    // Pixels of one tile, 1 to MAX_TILE_PIXELS.
    int32_t TileHeight = 0;
    // Always "orthogonal": other orientations are refused.
    std::string Orientation;
    // The map's custom properties.
    std::vector<Property> Properties;
    // In the file's order (group layers are refused).
    std::vector<TileLayer> TileLayers;
    // In the file's order (group layers are refused).
    std::vector<ObjectLayer> ObjectLayers;
    // In the file's order.
    std::vector<Tileset> Tilesets;

    // Reads a map from its text; `file` names it in errors.
    static TiledMap Parse(std::string_view text, const std::string& file);
    // Reads a map file from any path (tools take maps from outside assets/).
    static TiledMap ReadFile(const std::filesystem::path& path, const std::string& file);
    // Reads a map under the assets directory.
    static TiledMap Load(const AssetDatabase& assets, const std::string& path);

    // The tile layer of that name, or nullptr.
    const TileLayer* FindTileLayer(std::string_view name) const;
    // The first map property of that name, or nullptr.
    const Property* FindProperty(std::string_view name) const;
    // The tile id at a column and row (row 0 at the top); both must be inside the map.
    uint32_t GidAt(const TileLayer& layer, int32_t column, int32_t row) const;

    // How errors name places in a map: `layer "ground"`, `object 7 ("spawn")`.
    static std::string LayerPlace(const std::string& name);
    // `object 7`, with its quoted name after it when it has one.
    static std::string ObjectPlace(const Object& object);
    // The type as Tiled writes it: "string", "int", "float", "bool", "color", "file", "object".
    static const char* TypeName(PropertyType type);
};

} // namespace engine
