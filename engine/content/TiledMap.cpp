/*
 * Reads a Tiled map in JSON into a TiledMap and refuses what it does not support with a LoadError
 * naming file and place. Parse, ReadFile and Load differ only in where the text comes from; the
 * work is done by one MapParser per map. It reads the header first, because the layers are checked
 * against the map's size, then properties, tilesets and layers in file order. Its MapReader does
 * the type and range checks. Base64 tile data passes through DecodeBase64 and, if compressed,
 * Inflate before it becomes tile ids.
 */
#include "engine/content/TiledMap.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/json/JsonDocument.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/RegularFile.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// Named as the place of faults that belong to the map as a whole and not to a layer, tileset or
// object.
constexpr const char* MAP_PLACE = "map";
// Sizes the binary tile data and turns byte counts back into tile counts for messages.
constexpr uint32_t BYTES_PER_TILE = 4;
// Larger map files are refused before they are read.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Reads typed values out of the map's JSON; every fault names the file and place.
class MapReader {
public:
    explicit MapReader(std::string file) : _file(std::move(file)) {}

    // Does not return, which lets callers use a value right after its check, as Require does with
    // the iterator it has just tested.
    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const
    {
        throw LoadError(_file, place, problem);
    }

    // The result refers into the document, which must outlive it.
    const json& Require(const json& node, const char* key, const std::string& place) const
    {
        const auto it = node.find(key);
        if (it == node.end()) Fail(place, std::string("missing \"") + key + "\"");
        return *it;
    }

    // Both bounds are inclusive. A number written as 4.0 is a floating-point value in JSON and is
    // refused.
    int64_t Integer(const json& value, const std::string& what, const std::string& place, int64_t min,
                    int64_t max) const
    {
        if (!value.is_number_integer()) Fail(place, what + " must be an integer, not " + Describe(value));
        // Values above int64_t must be caught before the conversion: 18446744073709551615 would
        // otherwise turn into -1 and could pass a negative minimum. `max` must not be negative,
        // since it is compared as unsigned.
        const bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
        const int64_t n = tooLarge ? max : value.get<int64_t>();
        if (tooLarge || n < min || n > max) {
            // Prints the value from the document, because `n` may have been replaced by `max`
            // above.
            Fail(place, what + " is " + DescribeJson(value) + "; it must be " + std::to_string(min) + " to " +
                            std::to_string(max));
        }
        return n;
    }

    int64_t RequiredInteger(const json& node, const char* key, const std::string& place, int64_t min, int64_t max) const
    {
        return Integer(Require(node, key, place), Quoted(key), place, min, max);
    }

    // The fallback is returned unchecked. A key that is present must hold an integer in the
    // int32_t range, so an explicit null is an error and does not count as missing.
    int64_t OptionalInteger(const json& node, const char* key, const std::string& place, int64_t fallback) const
    {
        const auto it = node.find(key);
        if (it == node.end()) return fallback;
        return Integer(*it, Quoted(key), place, INT32_MIN, INT32_MAX);
    }

    // The range test is a negated "<=", so NaN, for which the comparison is false, is refused
    // along with infinity. The result stays a double; only its size is limited.
    double Number(const json& value, const std::string& what, const std::string& place) const
    {
        if (!value.is_number()) Fail(place, what + " must be a number, not " + Describe(value));
        const double n = value.get<double>();
        // The game keeps positions and values as floats; larger numbers would become infinite.
        if (!(std::fabs(n) <= static_cast<double>(FLT_MAX))) Fail(place, what + " is outside the range of a float");
        return n;
    }

    double OptionalNumber(const json& node, const char* key, const std::string& place, double fallback) const
    {
        const auto it = node.find(key);
        return it == node.end() ? fallback : Number(*it, Quoted(key), place);
    }

    std::string Text(const json& value, const std::string& what, const std::string& place) const
    {
        if (!value.is_string()) Fail(place, what + " must be a string, not " + Describe(value));
        return value.get<std::string>();
    }

    // A missing key and an empty string give the same result, so callers cannot tell them apart.
    std::string OptionalText(const json& node, const char* key, const std::string& place) const
    {
        const auto it = node.find(key);
        return it == node.end() ? std::string() : Text(*it, Quoted(key), place);
    }

    // Only JSON true and false are accepted; 0, 1 or "true" are errors.
    bool OptionalFlag(const json& node, const char* key, const std::string& place) const
    {
        const auto it = node.find(key);
        if (it == node.end()) return false;
        if (!it->is_boolean()) Fail(place, Quoted(key) + " must be true or false, not " + Describe(*it));
        return it->get<bool>();
    }

    // Hands the same reference back, so a check can be wrapped around the value being read; some
    // callers use it for the check alone.
    const json& Array(const json& value, const std::string& what, const std::string& place) const
    {
        if (!value.is_array()) Fail(place, what + " must be an array, not " + Describe(value));
        return value;
    }

    // Numbers and strings are shown with their value, other kinds only by type name, so a large
    // object or array does not fill the message.
    static std::string Describe(const json& value)
    {
        if (value.is_number()) return "the number " + DescribeJson(value);
        if (value.is_string()) return "the string " + DescribeJson(value);
        return std::string("a ") + value.type_name();
    }

private:
    std::string _file;
};

// Standard base64 ('+', '/', '=' padding); whitespace between characters is skipped.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out, std::string& problem)
{
    // Built on the first call. It maps each byte to its 6-bit value, with -1 for bytes outside the
    // alphabet. The index is cast to uint8_t because a plain char may be negative.
    static const std::array<int8_t, 256> VALUES = [] {
        std::array<int8_t, 256> v{};
        v.fill(-1);
        const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < alphabet.size(); ++i) v[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
        return v;
    }();
    // Collects 6 bits per symbol. Only the lowest `bitCount` bits are still to be written; older
    // ones are shifted out at the top without harm.
    uint32_t bits = 0;
    int bitCount = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        // Padding is only counted here. Once it has begun, a further symbol is an error, but
        // whitespace may still follow.
        if (c == '=') {
            ++padding;
            continue;
        }
        const int8_t value = VALUES[static_cast<uint8_t>(c)];
        if (value < 0 || padding > 0) {
            problem = value < 0 ? "base64 data holds the character '" + std::string(1, c) + "'"
                                : "base64 data goes on after its '=' padding";
            return false;
        }
        ++symbols;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        // At most one byte is ready per symbol, as fewer than 8 bits were waiting. For "TWFu" the
        // values are 19, 22, 5 and 46: the second symbol makes 12 bits and gives 77, the third
        // gives 97 and the last gives 110.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xFFu));
        }
    }
    // A lone symbol carries fewer than 8 bits; padding must fill the last group exactly.
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0)) {
        // Padding may be left out entirely but not in part: "QQ" and "QQ==" both give the single
        // byte 65, while "QQ=" makes a group of three and is refused.
        problem = "base64 data has a broken end";
        return false;
    }
    // An end of two or three symbols leaves 4 or 2 bits unwritten; they are dropped.
    return true;
}

// zlib data that must inflate to exactly `expected` bytes.
bool Inflate(const std::vector<uint8_t>& in, size_t expected, std::vector<uint8_t>& out, std::string& problem)
{
    // zlib counts its input in a uInt, so the cast below would cut a larger size short.
    if (in.size() > UINT32_MAX) {
        problem = "zlib data is too large";
        return false;
    }
    out.assign(expected + 1, 0); // the spare byte shows data that is too long
    // Zeroed because inflateInit reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        problem = "zlib could not start";
        return false;
    }
    // zlib declares the input pointer non-const but does not write through it.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for the whole stream in one call, which works because the buffer already has
    // its full size. Z_STREAM_END means that the end of the stream, checksum included, was
    // reached.
    const int result = inflate(&stream, Z_FINISH);
    // What is needed from the stream is copied out before inflateEnd frees its state, and no
    // return comes between inflateInit and that call.
    const size_t produced = stream.total_out;
    const bool leftover = stream.avail_in > 0;
    const std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);

    // All three must hold: the stream ended, it has the right length, and no input is left. Only
    // then is the spare byte removed; after a failed inflate `out` must not be used.
    if (result == Z_STREAM_END && produced == expected && !leftover) {
        out.resize(expected);
        return true;
    }
    // Tested first, because a stream that is too long usually stops on a full buffer without
    // Z_STREAM_END and would otherwise be reported as ending early. For 4 tiles the buffer has 17
    // bytes, so 17 produced bytes already prove an excess.
    if (produced > expected) {
        problem = "zlib data holds more than the " + std::to_string(expected / BYTES_PER_TILE) + " tiles expected";
    } else if (result == Z_STREAM_END && leftover) {
        problem = "zlib data is followed by stray bytes";
    } else if (result == Z_STREAM_END) {
        // Whole tiles are counted, rounding down: 10 bytes out of 16 read as 2 tiles, expected 4.
        problem = "data has " + std::to_string(produced / BYTES_PER_TILE) + " tiles, expected " +
                  std::to_string(expected / BYTES_PER_TILE);
    } else if (result == Z_DATA_ERROR || result == Z_NEED_DICT) {
        problem = "zlib data is damaged" + (message.empty() ? std::string() : " (" + message + ")");
    } else {
        // Input that stops before the end of the stream arrives here, as inflate then reports
        // Z_BUF_ERROR.
        problem = "zlib data ends too early";
    }
    return false;
}

// Builds one map from a parsed document. It keeps a reference to that document, which must outlive
// it, and Parse may be called only once, since it moves the finished map out.
class MapParser {
public:
    // The reader takes its copy of `file` in the initialiser list, before the body moves the
    // string into the map.
    MapParser(const json& document, std::string file) : _doc(document), _reader(file) { _map.File = std::move(file); }

    TiledMap Parse()
    {
        if (!_doc.is_object()) _reader.Fail(MAP_PLACE, "a map file holds a JSON object");
        // Must run before the layers are read: CheckLayerSize and TileCount use the width and
        // height set here.
        ReadHeader();
        if (const auto it = _doc.find("properties"); it != _doc.end()) _map.Properties = ReadProperties(*it, MAP_PLACE);
        if (const auto it = _doc.find("tilesets"); it != _doc.end()) ReadTilesets(*it);
        // Unlike properties and tilesets, the layers must be present, though the array may be
        // empty.
        const json& layers = _reader.Array(_reader.Require(_doc, "layers", MAP_PLACE), "\"layers\"", MAP_PLACE);
        for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], i);
        // Moved explicitly because `_map` is a member, which a plain return would copy.
        return std::move(_map);
    }

private:
    void ReadHeader()
    {
        // A missing type is accepted. One that says something else, such as "tileset", stops the
        // load before its other fields cause less helpful errors.
        if (const auto it = _doc.find("type"); it != _doc.end() && *it != "map")
            _reader.Fail(MAP_PLACE, "the file is " + MapReader::Describe(*it) + ", not a map");
        const std::string orientation =
            _reader.Text(_reader.Require(_doc, "orientation", MAP_PLACE), "\"orientation\"", MAP_PLACE);
        if (orientation != "orthogonal")
            _reader.Fail(MAP_PLACE, "orientation \"" + orientation + "\" is not supported; stage maps are orthogonal");
        _map.Orientation = orientation;
        if (_reader.OptionalFlag(_doc, "infinite", MAP_PLACE))
            _reader.Fail(MAP_PLACE, "infinite maps are not supported; give the map a fixed size");
        // The minimum of 1 means a map has at least one tile, and the upper bounds are checked on
        // the 64-bit value before it is narrowed.
        _map.Width = static_cast<int32_t>(_reader.RequiredInteger(_doc, "width", MAP_PLACE, 1, TiledMap::MAX_SIDE));
        _map.Height = static_cast<int32_t>(_reader.RequiredInteger(_doc, "height", MAP_PLACE, 1, TiledMap::MAX_SIDE));
        _map.TileWidth =
            static_cast<int32_t>(_reader.RequiredInteger(_doc, "tilewidth", MAP_PLACE, 1, TiledMap::MAX_TILE_PIXELS));
        _map.TileHeight =
            static_cast<int32_t>(_reader.RequiredInteger(_doc, "tileheight", MAP_PLACE, 1, TiledMap::MAX_TILE_PIXELS));
    }

    void ReadTilesets(const json& list)
    {
        _reader.Array(list, "\"tilesets\"", MAP_PLACE);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string place = "tileset " + std::to_string(i);
            const json& node = list[i];
            if (!node.is_object()) _reader.Fail(place, "expected a tileset object");
            TiledMap::Tileset tileset;
            // The upper limit is the largest id that can remain once the flip flags are cleared,
            // as they are from the ids in layers and objects.
            tileset.FirstGid =
                static_cast<uint32_t>(_reader.RequiredInteger(node, "firstgid", place, 1, ~TiledMap::FLIP_FLAGS));
            // The source is kept as written; the tileset file it names is not opened here.
            tileset.Source = _reader.OptionalText(node, "source", place);
            tileset.Name = _reader.OptionalText(node, "name", place);
            _map.Tilesets.push_back(std::move(tileset));
        }
    }

    void ReadLayer(const json& node, size_t index)
    {
        // Faults are placed by index until the name has been read, and by name from then on.
        const std::string indexPlace = "layer " + std::to_string(index);
        if (!node.is_object()) _reader.Fail(indexPlace, "expected a layer object");
        const std::string name = _reader.Text(_reader.Require(node, "name", indexPlace), "\"name\"", indexPlace);
        const std::string place = TiledMap::LayerPlace(name);
        const std::string type = _reader.Text(_reader.Require(node, "type", place), "\"type\"", place);
        if (type == "imagelayer") return; // a picture the designer traces over; not part of the stage
        if (type == "group") _reader.Fail(place, "group layers are not supported; keep layers at the top level");
        // Image layers have already returned, so they may carry an offset. A missing offset counts
        // as 0, and the comparison is exact: even 0.5 is refused.
        if (_reader.OptionalNumber(node, "offsetx", place, 0.0) != 0.0 ||
            _reader.OptionalNumber(node, "offsety", place, 0.0) != 0.0)
            _reader.Fail(place, "layer offsets are not supported; set the layer's offset to 0, 0");
        if (type == "tilelayer") ReadTileLayer(node, name, place);
        else if (type == "objectgroup") ReadObjectLayer(node, name, place);
        else _reader.Fail(place, "unknown layer type \"" + type + "\"");
    }

    void ReadTileLayer(const json& node, const std::string& name, const std::string& place)
    {
        // Tile layers are looked up by name and FindTileLayer returns the first match, so a second
        // one could not be reached. Object layers are not checked, and may share a name with each
        // other or with a tile layer.
        if (!_tileLayerNames.insert(name).second) _reader.Fail(place, "the map has two tile layers of this name");
        if (node.contains("chunks")) _reader.Fail(place, "chunked tile data (infinite maps) is not supported");
        // Runs before the data is read, so a layer of another size is reported as such and not as
        // a wrong tile count.
        CheckLayerSize(node, place);
        TiledMap::TileLayer layer;
        layer.Id = _reader.OptionalInteger(node, "id", place, 0);
        layer.Name = name;
        if (const auto it = node.find("properties"); it != node.end()) layer.Properties = ReadProperties(*it, place);

        const std::string encoding = _reader.OptionalText(node, "encoding", place);
        const std::string compression = _reader.OptionalText(node, "compression", place);
        const json& data = _reader.Require(node, "data", place);
        // In Tiled's JSON, csv data is a plain array of numbers, so a missing encoding and "csv"
        // are read the same way.
        if (encoding.empty() || encoding == "csv") {
            if (!compression.empty()) _reader.Fail(place, "plain array data cannot be compressed");
            layer.Gids = ReadGidArray(data, place);
        } else if (encoding == "base64") {
            layer.Gids = ReadGidBase64(_reader.Text(data, "base64 \"data\"", place), compression, place);
        } else {
            _reader.Fail(place, "encoding \"" + encoding + "\" is not supported; use csv (a plain array) or base64");
        }
        // Done after either encoding, so stored ids can be compared with the tilesets' first ids
        // directly. Whether a tile was flipped is not kept.
        for (uint32_t& gid : layer.Gids) gid &= ~TiledMap::FLIP_FLAGS;
        _map.TileLayers.push_back(std::move(layer));
    }

    // A missing width or height takes the map's own value and so passes. The sizes must agree
    // because GidAt steps through each layer by the map's width.
    void CheckLayerSize(const json& node, const std::string& place) const
    {
        const int64_t width = _reader.OptionalInteger(node, "width", place, _map.Width);
        const int64_t height = _reader.OptionalInteger(node, "height", place, _map.Height);
        if (width != _map.Width || height != _map.Height) {
            _reader.Fail(place, "layer size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " differs from the map's " + std::to_string(_map.Width) + "x" +
                                    std::to_string(_map.Height));
        }
    }

    // Each side is widened before the multiplication, so the product is not computed in 32 bits.
    // Valid only after ReadHeader.
    size_t TileCount() const { return static_cast<size_t>(_map.Width) * static_cast<size_t>(_map.Height); }

    std::string CountProblem(size_t count) const
    {
        return "data has " + std::to_string(count) + " tiles, expected " + std::to_string(TileCount());
    }

    std::vector<uint32_t> ReadGidArray(const json& data, const std::string& place) const
    {
        _reader.Array(data, "\"data\"", place);
        // The count is checked first, so memory is reserved only for as many tiles as the map
        // declares.
        if (data.size() != TileCount()) _reader.Fail(place, CountProblem(data.size()));
        std::vector<uint32_t> gids;
        gids.reserve(data.size());
        for (size_t i = 0; i < data.size(); ++i) {
            const json& value = data[i];
            // The tests run in this order because get assumes a number. An unsigned value above
            // the int64_t range turns negative and fails the second test; 4294967296 fails the
            // third. Ids up to 4294967295 pass, as the flip flags are part of the same number.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<uint64_t>() > UINT32_MAX)
                _reader.Fail(place,
                             "tile " + std::to_string(i) + " is " + MapReader::Describe(value) + ", not a tile id");
            gids.push_back(value.get<uint32_t>());
        }
        return gids;
    }

    // Decodes to raw bytes, inflates them if needed, and joins each four into an id. An empty
    // `compression` means the bytes are used as they are.
    std::vector<uint32_t> ReadGidBase64(const std::string& text, const std::string& compression,
                                        const std::string& place) const
    {
        std::vector<uint8_t> bytes;
        std::string problem;
        if (!DecodeBase64(text, bytes, problem)) _reader.Fail(place, problem);
        const size_t expected = TileCount() * BYTES_PER_TILE;
        if (compression == "zlib") {
            std::vector<uint8_t> inflated;
            if (!Inflate(bytes, expected, inflated, problem)) _reader.Fail(place, problem);
            // From here on both forms are plain tile bytes in the same vector.
            bytes.swap(inflated);
        } else if (!compression.empty()) {
            _reader.Fail(place, "compression \"" + compression + "\" is not supported; use zlib or none");
        }
        // Matters for uncompressed data, as Inflate has already insisted on the exact length. On a
        // 3x2 map, which needs 24 bytes, 22 fail here and 20 fail in the next check as 5 tiles,
        // expected 6.
        if (bytes.size() % BYTES_PER_TILE != 0)
            _reader.Fail(place, "data is " + std::to_string(bytes.size()) + " bytes, not a whole number of tiles");
        if (bytes.size() != expected) _reader.Fail(place, CountProblem(bytes.size() / BYTES_PER_TILE));
        std::vector<uint32_t> gids(TileCount());
        for (size_t i = 0; i < gids.size(); ++i) {
            // Little-endian 32-bit ids.
            const uint8_t* b = &bytes[i * BYTES_PER_TILE];
            // Joined byte by byte, so the result does not depend on the machine's byte order: 2,
            // 1, 0, 0 gives 258. Each byte is widened before its shift, since shifting an int by
            // 24 could overflow into its sign.
            gids[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                      static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        }
        return gids;
    }

    void ReadObjectLayer(const json& node, const std::string& name, const std::string& place)
    {
        TiledMap::ObjectLayer layer;
        layer.Id = _reader.OptionalInteger(node, "id", place, 0);
        layer.Name = name;
        if (const auto it = node.find("properties"); it != node.end()) layer.Properties = ReadProperties(*it, place);
        const json& objects = _reader.Array(_reader.Require(node, "objects", place), "\"objects\"", place);
        // The layer's name goes along because each object stores it, which lets an object be
        // traced to its layer on its own.
        for (size_t i = 0; i < objects.size(); ++i) layer.Objects.push_back(ReadObject(objects[i], name, i));
        _map.ObjectLayers.push_back(std::move(layer));
    }

    TiledMap::Object ReadObject(const json& node, const std::string& layerName, size_t index)
    {
        // Used until the id and name are known; afterwards the object is named by those.
        const std::string indexPlace = TiledMap::LayerPlace(layerName) + ", object " + std::to_string(index);
        if (!node.is_object()) _reader.Fail(indexPlace, "expected an object");
        TiledMap::Object object;
        object.LayerName = layerName;
        object.Id = _reader.RequiredInteger(node, "id", indexPlace, 0, INT32_MAX);
        object.Name = _reader.OptionalText(node, "name", indexPlace);
        // ObjectPlace reads Id and Name, so both must be set before this call.
        std::string place = TiledMap::ObjectPlace(object);
        // The set belongs to the parser and not to the layer, so an id may occur only once in the
        // whole map.
        if (!_objectIds.insert(object.Id).second) _reader.Fail(place, "a second object with this id");
        // An object made from a template leaves fields out that stand in the template's own file,
        // which is not read here.
        if (node.contains("template"))
            _reader.Fail(place, "object templates are not supported; detach the template in Tiled");
        object.Class = ReadClass(node, place);

        // A position is required, while a missing size or rotation counts as 0.
        object.X = _reader.Number(_reader.Require(node, "x", place), "\"x\"", place);
        object.Y = _reader.Number(_reader.Require(node, "y", place), "\"y\"", place);
        object.Width = _reader.OptionalNumber(node, "width", place, 0.0);
        object.Height = _reader.OptionalNumber(node, "height", place, 0.0);
        object.Rotation = _reader.OptionalNumber(node, "rotation", place, 0.0);
        if (object.Width < 0.0 || object.Height < 0.0) _reader.Fail(place, "width and height must not be negative");
        ReadShape(node, object, place);
        if (const auto it = node.find("properties"); it != node.end()) object.Properties = ReadProperties(*it, place);
        return object;
    }

    // The class may stand under either key. If both are filled they must agree: "door" with an
    // empty "class" gives "door", and "door" with "gate" is an error.
    std::string ReadClass(const json& node, const std::string& place) const
    {
        const std::string type = _reader.OptionalText(node, "type", place);
        const std::string klass = _reader.OptionalText(node, "class", place);
        if (!type.empty() && !klass.empty() && type != klass)
            _reader.Fail(place, "\"type\" \"" + type + "\" and \"class\" \"" + klass + "\" disagree");
        return klass.empty() ? type : klass;
    }

    // The first match wins, so an object with several of these keys takes the earliest. A flag
    // that is present but false is passed over. If nothing matches, the object keeps the kind it
    // was created with.
    void ReadShape(const json& node, TiledMap::Object& object, const std::string& place) const
    {
        if (_reader.OptionalFlag(node, "point", place)) {
            object.Kind = TiledMap::Shape::POINT;
        } else if (_reader.OptionalFlag(node, "ellipse", place)) {
            object.Kind = TiledMap::Shape::ELLIPSE;
        } else if (const auto it = node.find("polyline"); it != node.end()) {
            object.Kind = TiledMap::Shape::POLYLINE;
            // In Tiled's format points are offsets from the object's x and y. They are stored that
            // way, without the position added.
            object.Points = ReadPoints(*it, "\"polyline\"", place);
        } else if (const auto poly = node.find("polygon"); poly != node.end()) {
            object.Kind = TiledMap::Shape::POLYGON;
            object.Points = ReadPoints(*poly, "\"polygon\"", place);
        } else if (node.contains("gid")) {
            object.Kind = TiledMap::Shape::TILE;
            // The range covers all 32 bits because a flipped tile's id includes its flags, which
            // are cleared only after the check.
            object.Gid = static_cast<uint32_t>(_reader.RequiredInteger(node, "gid", place, 0, UINT32_MAX)) &
                         ~TiledMap::FLIP_FLAGS;
        } else if (node.contains("text")) {
            // Only the kind is recorded; the text itself is not read.
            object.Kind = TiledMap::Shape::TEXT;
        }
    }

    // An empty list is accepted and gives no points, so users of the result must not count on a
    // minimum number.
    std::vector<TiledMap::Point> ReadPoints(const json& list, const std::string& what, const std::string& place) const
    {
        _reader.Array(list, what, place);
        std::vector<TiledMap::Point> points;
        points.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string vertex = what + " point " + std::to_string(i);
            if (!list[i].is_object()) _reader.Fail(place, vertex + " must be {\"x\", \"y\"}");
            points.push_back({_reader.Number(_reader.Require(list[i], "x", place), vertex + " x", place),
                              _reader.Number(_reader.Require(list[i], "y", place), vertex + " y", place)});
        }
        return points;
    }

    // Serves the map, its layers and its objects, with `owner` as the start of the place in
    // errors. The set of names is local, so two owners may use the same property name.
    std::vector<TiledMap::Property> ReadProperties(const json& list, const std::string& owner) const
    {
        _reader.Array(list, "\"properties\"", owner);
        std::vector<TiledMap::Property> properties;
        std::set<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& node = list[i];
            const std::string indexPlace = owner + ", property " + std::to_string(i);
            if (!node.is_object()) _reader.Fail(indexPlace, "expected {\"name\", \"type\", \"value\"}");
            TiledMap::Property property;
            property.Name = _reader.Text(_reader.Require(node, "name", indexPlace), "\"name\"", indexPlace);
            const std::string place = owner + ", property \"" + property.Name + "\"";
            // Lookups return the first property of a name, so a second one would be ignored
            // without notice.
            if (!names.insert(property.Name).second) _reader.Fail(place, "a second property of this name");
            // Tiled's default type for a property is string.
            const std::string type = node.contains("type") ? _reader.Text(node["type"], "\"type\"", place) : "string";
            ReadPropertyValue(_reader.Require(node, "value", place), type, property, place);
            properties.push_back(std::move(property));
        }
        return properties;
    }

    // Fills only the member that belongs to the type: Text, Number or Flag. Code that reads a
    // property must therefore look at Type first.
    void ReadPropertyValue(const json& value, const std::string& type, TiledMap::Property& property,
                           const std::string& place) const
    {
        using Type = TiledMap::PropertyType;
        if (type == "string" || type == "color" || type == "file") {
            property.Type = type == "string" ? Type::STRING : type == "color" ? Type::COLOR : Type::FILE;
            // Colours and file names are kept as text; neither their form nor the file's existence
            // is checked here.
            property.Text = _reader.Text(value, "the value", place);
        } else if (type == "int" || type == "object") {
            property.Type = type == "int" ? Type::INT : Type::OBJECT;
            // A double holds each int32_t value exactly, so integers and object ids lose nothing
            // in Number.
            property.Number = static_cast<double>(_reader.Integer(value, "the value", place, INT32_MIN, INT32_MAX));
        } else if (type == "float") {
            property.Type = Type::FLOAT;
            // A whole number such as 3 is accepted for a float, while 3.0 is refused for an int.
            property.Number = _reader.Number(value, "the value", place);
        } else if (type == "bool") {
            property.Type = Type::BOOL;
            if (!value.is_boolean())
                _reader.Fail(place, "the value must be true or false, not " + MapReader::Describe(value));
            property.Flag = value.get<bool>();
        } else {
            _reader.Fail(place, "property type \"" + type + "\" is not supported");
        }
    }

    const json& _doc;
    MapReader _reader;
    TiledMap _map;
    std::set<std::string> _tileLayerNames;
    // Ids seen so far in all object layers.
    std::set<int64_t> _objectIds;
};

} // namespace

// The document is a named local because the parser only refers to it; it has to live until Parse
// returns. The place passed along is the one used for text that is not valid JSON.
TiledMap TiledMap::Parse(std::string_view text, const std::string& file)
{
    const json document = ParseJsonDocument(text, file, MAP_PLACE);
    return MapParser(document, file).Parse();
}

// `path` is what gets opened, while `file` is only the name shown in errors; the two may differ.
TiledMap TiledMap::ReadFile(const std::filesystem::path& path, const std::string& file)
{
    return Parse(RegularFile::Read(path, MAX_FILE_BYTES, file, MAP_PLACE, "map file"), file);
}

// Goes through the database's own path and size checks. The map is parsed anew on each call.
TiledMap TiledMap::Load(const AssetDatabase& assets, const std::string& path)
{
    return Parse(assets.ReadText(path), path);
}

// Compares names exactly and returns null when there is no such layer. The pointer leads into
// TileLayers and is valid only while that vector is unchanged.
const TiledMap::TileLayer* TiledMap::FindTileLayer(std::string_view name) const
{
    for (const TileLayer& layer : TileLayers) {
        if (layer.Name == name) return &layer;
    }
    return nullptr;
}

namespace {

// Shared by the map's and the objects' FindProperty. The result points into the given vector, or
// is null when the name is absent.
const TiledMap::Property* Find(const std::vector<TiledMap::Property>& properties, std::string_view name)
{
    for (const TiledMap::Property& p : properties) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

} // namespace

const TiledMap::Property* TiledMap::FindProperty(std::string_view name) const { return Find(Properties, name); }

const TiledMap::Property* TiledMap::Object::FindProperty(std::string_view name) const { return Find(Properties, name); }

// Tiles are stored row by row: with a width of 10, column 3 of row 2 is index 23. The caller must
// keep the column within 0 to Width - 1, because at() bounds only the whole index: column 10 of
// row 0 would read the first tile of row 1. An index past the end throws std::out_of_range.
uint32_t TiledMap::GidAt(const TileLayer& layer, int32_t column, int32_t row) const
{
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(Width) + static_cast<size_t>(column);
    return layer.Gids.at(index);
}

std::string TiledMap::LayerPlace(const std::string& name) { return "layer " + Quoted(name); }

// Gives, for example, object 12 ("door"), or just object 12 when the name is empty.
std::string TiledMap::ObjectPlace(const Object& object)
{
    const std::string id = "object " + std::to_string(object.Id);
    return object.Name.empty() ? id : id + " (" + Quoted(object.Name) + ")";
}

// The names match the ones ReadPropertyValue accepts, so a new type has to be added in both
// places. The switch has no default, which lets compilers warn about a missing case; the last
// return handles values outside the enum.
const char* TiledMap::TypeName(PropertyType type)
{
    switch (type) {
    case PropertyType::STRING:
        return "string";
    case PropertyType::INT:
        return "int";
    case PropertyType::FLOAT:
        return "float";
    case PropertyType::BOOL:
        return "bool";
    case PropertyType::COLOR:
        return "color";
    case PropertyType::FILE:
        return "file";
    case PropertyType::OBJECT:
        return "object";
    }
    return "unknown";
}

} // namespace engine
