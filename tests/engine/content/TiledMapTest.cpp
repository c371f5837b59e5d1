/*
 * Builds Tiled maps as JSON text and checks what the reader makes of them: the parsed fields, the
 * same tiles from each supported data encoding, and the file, place and problem reported for a
 * broken map. Small helpers nest into each other, from tile ids to bytes, compressed or not, to a
 * layer and then a whole map, so a case states only the part it is about. All of them assume one
 * map of 3 x 2 tiles. Only the last test reads maps from disk; the others hand the text straight
 * to the parser.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/content/TiledMap.h"
#include "tests/support/Base64.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

using engine::LoadError;
using engine::TiledMap;

using testing_support::Base64;

namespace {

// Just a label for Parse, which gets the text itself: no such file has to exist. It must come back
// in the map's File and at the head of each error.
const std::string FILE_NAME = "maps/test.tmj";

// Tile ids of a 3 x 2 map, row by row from the top.
const std::vector<uint32_t> GIDS = {0, 1, 2, 3, 0, 7};

// Lays out each id as four bytes, lowest first, the order Tiled uses for encoded layers: 7 becomes
// 07 00 00 00. Six tiles thus make 24 bytes, the figure behind the wrong lengths tried further
// down.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& gids)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t gid : gids) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(gid >> shift));
    }
    return bytes;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes)
{
    // The size goes in as the room available, the worst case for this input, and comes back as the
    // length really written. Without the resize below, the unused tail would follow the stream as
    // stray bytes, which the reader rejects.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// Writes the ids as a JSON array of decimal numbers. A flagged id is written out in full as an
// unsigned number, so 0x80000001 becomes 2147483649.
std::string PlainData(const std::vector<uint32_t>& gids)
{
    std::string text;
    for (const uint32_t gid : gids) {
        if (!text.empty()) text += ", ";
        text += std::to_string(gid);
    }
    return "[" + text + "]";
}

// The data keys are pasted in as raw JSON after a comma and before the closing brace, so they must
// hold at least one key and must not end in a comma. The size is fixed at 3 x 2; a layer of
// another size has to be written out by hand.
std::string TileLayer(const std::string& name, const std::string& dataKeys)
{
    return R"({"id": 1, "name": ")" + name + R"(", "type": "tilelayer", "width": 3, "height": 2, )" + dataKeys + "}";
}

// Encodes the bytes as they come and only labels them with the compression. The caller compresses
// them first, which also lets a case give a label that does not fit the bytes, as the gzip and
// zstd ones do.
std::string Base64Layer(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& compression)
{
    return TileLayer(name, R"("encoding": "base64", "compression": ")" + compression + R"(", "data": ")" +
                               Base64(bytes) + "\"");
}

// A 3 x 2 map with the given layers and extra top-level keys.
std::string MapJson(const std::string& layers, const std::string& extraKeys = "")
{
    // The extra keys land directly before "tilesets", so any text given must end with a comma.
    // Layers are joined by the caller, with commas between them.
    return R"({"type": "map", "orientation": "orthogonal", "renderorder": "right-down", "infinite": false,
               "width": 3, "height": 2, "tilewidth": 32, "tileheight": 32, "nextobjectid": 9, )" +
           extraKeys + R"("tilesets": [{"firstgid": 1, "source": "tiles.tsj"}], "layers": [)" + layers + "]}";
}

// The plain, valid layer that the other encodings are compared with, and the sound part of many
// broken maps.
std::string GroundPlain() { return TileLayer("ground", "\"data\": " + PlainData(GIDS)); }

} // namespace

TEST(TiledMapTest, ReadsTheMapItsLayersObjectsAndProperties)
{
    // One object for each shape, with the shape told by a different key each time: "point",
    // "polyline", "ellipse", or none of them for a rectangle. The second object carries one
    // property of each type that is read.
    const std::string objects = R"({"id": 5, "name": "markers", "type": "objectgroup", "objects": [
        {"id": 1, "name": "Entry", "type": "start", "point": true, "x": 40, "y": 20, "width": 0, "height": 0},
        {"id": 2, "name": "", "class": "end", "x": 64, "y": 32, "width": 32, "height": 16, "rotation": 0,
         "properties": [{"name": "label", "type": "string", "value": "exit"},
                        {"name": "count", "type": "int", "value": 3},
                        {"name": "speed", "type": "float", "value": 1.5},
                        {"name": "loop", "type": "bool", "value": true},
                        {"name": "tint", "type": "color", "value": "#ff00ff00"},
                        {"name": "target", "type": "object", "value": 1},
                        {"name": "sound", "type": "file", "value": "../sounds/a.wav"}]},
        {"id": 3, "type": "route", "x": 16, "y": 16, "polyline": [{"x": 0, "y": 0}, {"x": 32, "y": 0}, {"x": 32, "y": 16}]},
        {"id": 4, "type": "pond", "x": 0, "y": 0, "width": 8, "height": 8, "ellipse": true}]})";
    const std::string image = R"({"id": 6, "name": "sketch", "type": "imagelayer", "image": "sketch.png"})";
    const std::string props = R"("properties": [{"name": "icon", "type": "string", "value": "sprites/Circle.png"}], )";
    // The image layer stands between the two others, so skipping it must not lose the object layer
    // that follows.
    const TiledMap map = TiledMap::Parse(MapJson(GroundPlain() + "," + image + "," + objects, props), FILE_NAME);

    EXPECT_EQ(map.File, FILE_NAME);
    EXPECT_EQ(map.Width, 3);
    EXPECT_EQ(map.Height, 2);
    EXPECT_EQ(map.TileWidth, 32);
    EXPECT_EQ(map.Orientation, "orthogonal");
    ASSERT_EQ(map.Tilesets.size(), 1u);
    EXPECT_EQ(map.Tilesets[0].Source, "tiles.tsj");
    ASSERT_NE(map.FindProperty("icon"), nullptr);
    EXPECT_EQ(map.FindProperty("icon")->Text, "sprites/Circle.png");

    ASSERT_EQ(map.TileLayers.size(), 1u); // the image layer is skipped
    const TiledMap::TileLayer* ground = map.FindTileLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Gids, GIDS);
    // Column first, then row, counted from the top left: column 2 of row 1 is index 1 * 3 + 2 = 5,
    // the last id, 7. Swapped arguments would not find it.
    EXPECT_EQ(map.GidAt(*ground, 2, 1), 7u);
    EXPECT_EQ(map.GidAt(*ground, 1, 0), 1u);

    ASSERT_EQ(map.ObjectLayers.size(), 1u);
    const auto& list = map.ObjectLayers[0].Objects;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Class, "start"); // older Tiled: "type"
    EXPECT_EQ(list[0].Kind, TiledMap::Shape::POINT);
    EXPECT_EQ(list[0].X, 40.0);
    EXPECT_EQ(list[0].LayerName, "markers");
    // The name is added in quotes only when there is one; the object below has an empty name and
    // is known by its id alone. Error messages use the same form for their place.
    EXPECT_EQ(TiledMap::ObjectPlace(list[0]), "object 1 (\"Entry\")");
    EXPECT_EQ(list[1].Class, "end"); // Tiled 1.9: "class"
    EXPECT_EQ(list[1].Kind, TiledMap::Shape::RECTANGLE);
    EXPECT_EQ(list[1].Height, 16.0);
    EXPECT_EQ(TiledMap::ObjectPlace(list[1]), "object 2");
    ASSERT_EQ(list[1].Properties.size(), 7u);
    EXPECT_EQ(list[1].FindProperty("label")->Text, "exit");
    EXPECT_EQ(list[1].FindProperty("count")->Type, TiledMap::PropertyType::INT);
    // Integers and floats share one number field, so only the property's type tells 3 from 3.0.
    EXPECT_EQ(list[1].FindProperty("count")->Number, 3.0);
    EXPECT_EQ(list[1].FindProperty("speed")->Number, 1.5);
    EXPECT_TRUE(list[1].FindProperty("loop")->Flag);
    EXPECT_EQ(list[1].FindProperty("tint")->Type, TiledMap::PropertyType::COLOR);
    EXPECT_EQ(list[1].FindProperty("target")->Type, TiledMap::PropertyType::OBJECT);
    EXPECT_EQ(list[1].FindProperty("sound")->Type, TiledMap::PropertyType::FILE);
    EXPECT_EQ(list[2].Kind, TiledMap::Shape::POLYLINE);
    ASSERT_EQ(list[2].Points.size(), 3u);
    // Points stay relative to their object. This one sits at 16, 16 and its last point is still
    // 32, 16, not 48, 32.
    EXPECT_EQ(list[2].Points[2].X, 32.0);
    EXPECT_EQ(list[2].Points[2].Y, 16.0);
    EXPECT_EQ(list[3].Kind, TiledMap::Shape::ELLIPSE);
}

TEST(TiledMapTest, PlainBase64AndZlibDataGiveTheSameTilesWithFlipFlagsMasked)
{
    // Flipped and rotated tiles keep their ids; a tile with flags but id 0 stays empty.
    const std::vector<uint32_t> flagged = {0xE0000000u, 0x80000001u, 0x40000002u, 0x20000003u, 0u, 0xA0000007u};
    // The flags are the top three bits of an id. Masking them turns 0xA0000007 into 7 and
    // 0xE0000000 into 0, so the flagged list comes down to exactly the plain one.
    const std::vector<uint8_t> bytes = Bytes(flagged);
    std::string spaced = Base64(bytes);
    // The doubled backslash puts a JSON escape into the text, which the JSON parser turns into a
    // line break; a raw one inside a string would not be valid JSON. Eight characters hold 6
    // bytes, so the gap falls in the middle of the second tile's id.
    spaced.insert(8, "\\n  "); // Tiled's XML maps wrap base64; whitespace is skipped

    const std::vector<std::string> layers = {
        GroundPlain(),
        TileLayer("ground", "\"data\": " + PlainData(flagged)),
        TileLayer("ground", R"("encoding": "csv", "data": )" + PlainData(GIDS)),
        Base64Layer("ground", bytes, ""),
        TileLayer("ground", R"("encoding": "base64", "data": ")" + spaced + "\""),
        Base64Layer("ground", Compress(bytes), "zlib"),
        Base64Layer("ground", Compress(Bytes(GIDS)), "zlib"),
    };
    // Flagged or not, each layer must give the same ids, so a failure here points to one encoding;
    // the trace prints the layer at fault.
    for (const std::string& layer : layers) {
        SCOPED_TRACE(layer);
        const TiledMap map = TiledMap::Parse(MapJson(layer), FILE_NAME);
        EXPECT_EQ(map.FindTileLayer("ground")->Gids, GIDS);
    }
}

TEST(TiledMapTest, FaultsNameTheFileThePlaceAndTheProblem)
{
    const std::vector<uint8_t> bytes = Bytes(GIDS);
    std::vector<uint8_t> damaged = Compress(bytes);
    // The last byte belongs to the checksum that ends a zlib stream. The tiles still unpack in
    // full, so only a reader that lets zlib finish and verify the stream notices.
    damaged.back() ^= 0x5A; // the checksum no longer matches
    std::vector<uint8_t> trailing = Compress(bytes);
    // The stream itself is complete and correct; the zero after it is the only fault.
    trailing.push_back(0);
    const std::vector<uint8_t> compressed = Compress(bytes);
    // Six bytes are the 2-byte zlib header and the start of the packed data, so the input runs out
    // before the stream ends.
    const std::vector<uint8_t> truncated(compressed.begin(), compressed.begin() + 6);
    std::vector<uint8_t> longer = bytes;
    // Four bytes of value 1 make one whole extra tile, seven in all. The length is still a
    // multiple of four, so only the count can give it away.
    longer.insert(longer.end(), 4, 1);
    const std::string ground = GroundPlain();
    // The part of a map shared by the cases that vary its type or orientation. It has no
    // orientation of its own, which by itself makes the case of a missing one.
    const std::string header =
        R"("width": 3, "height": 2, "tilewidth": 32, "tileheight": 32, "layers": [)" + ground + "]";
    const auto headerMap = [&](const std::string& keys) { return "{" + keys + ", " + header + "}"; };
    // Puts the object text into an object layer behind a good ground layer, so the object is the
    // only fault. The text may hold several objects separated by commas, as the case of a repeated
    // id needs.
    const auto objectMap = [&](const std::string& object) {
        return MapJson(ground + R"(, {"id": 2, "name": "markers", "type": "objectgroup", "objects": [)" + object +
                       "]}");
    };

    struct Case {
        const char* What;
        std::string Json;
        std::string Place;
        std::string Problem;
    };
    // The place must match exactly, the problem only in part. Some header cases leave out later
    // keys as well, so they also fix the order of the checks: the map with a tile width of 32.5
    // has no tile height and no layers, yet the width must be reported. For the data lengths, 24
    // bytes less 4 are 5 tiles, less 1 are 23 bytes and no whole number of tiles, and less 8 are 4
    // tiles. The narrow layer has the right 4 tiles for its own 2 x 2, so only its size is wrong.
    const std::vector<Case> cases = {
        {"not JSON", "{\"width\": ", "map", "not valid JSON"},
        {"a tileset file", headerMap(R"("type": "tileset", "orientation": "orthogonal")"), "map", "not a map"},
        {"infinite map", headerMap(R"("orientation": "orthogonal", "infinite": true)"), "map",
         "infinite maps are not supported"},
        {"isometric", headerMap(R"("orientation": "isometric")"), "map", "orientation \"isometric\" is not supported"},
        {"staggered", headerMap(R"("orientation": "staggered")"), "map", "orientation \"staggered\" is not supported"},
        {"hexagonal", headerMap(R"("orientation": "hexagonal")"), "map", "orientation \"hexagonal\" is not supported"},
        {"no orientation", "{" + header + "}", "map", "missing \"orientation\""},
        {"width as text", R"({"orientation": "orthogonal", "width": "3", "height": 2, "layers": []})", "map",
         "\"width\" must be an integer, not the string \"3\""},
        {"width zero", R"({"orientation": "orthogonal", "width": 0, "height": 2, "layers": []})", "map",
         "\"width\" is 0; it must be 1 to 1024"},
        {"huge height", R"({"orientation": "orthogonal", "width": 3, "height": 99999999999, "layers": []})", "map",
         "\"height\" is 99999999999"},
        {"tile width as a float", R"({"orientation": "orthogonal", "width": 3, "height": 2, "tilewidth": 32.5})", "map",
         "\"tilewidth\" must be an integer"},
        {"no layers", R"({"orientation": "orthogonal", "width": 3, "height": 2, "tilewidth": 32, "tileheight": 32})",
         "map", "missing \"layers\""},
        {"short plain data", MapJson(TileLayer("ground", R"("data": [1, 1, 1, 1, 1])")), "layer \"ground\"",
         "data has 5 tiles, expected 6"},
        {"long plain data", MapJson(TileLayer("ground", R"("data": [1, 1, 1, 1, 1, 1, 1])")), "layer \"ground\"",
         "data has 7 tiles, expected 6"},
        {"tile id as text", MapJson(TileLayer("ground", R"("data": [1, 1, "1", 1, 1, 1])")), "layer \"ground\"",
         "tile 2 is the string \"1\", not a tile id"},
        {"negative tile id", MapJson(TileLayer("ground", R"("data": [1, 1, 1, -1, 1, 1])")), "layer \"ground\"",
         "tile 3 is the number -1, not a tile id"},
        {"tile id over 32 bits", MapJson(TileLayer("ground", R"("data": [1, 1, 1, 1, 4294967296, 1])")),
         "layer \"ground\"", "tile 4 is the number 4294967296"},
        {"tile id as a float", MapJson(TileLayer("ground", R"("data": [1, 1.5, 1, 1, 1, 1])")), "layer \"ground\"",
         "tile 1 is the number 1.5"},
        {"data as an object", MapJson(TileLayer("ground", R"("data": {"a": 1})")), "layer \"ground\"",
         "\"data\" must be an array"},
        {"short base64", MapJson(Base64Layer("ground", {bytes.begin(), bytes.end() - 4}, "")), "layer \"ground\"",
         "data has 5 tiles, expected 6"},
        {"base64 of part of a tile", MapJson(Base64Layer("ground", {bytes.begin(), bytes.end() - 1}, "")),
         "layer \"ground\"", "data is 23 bytes, not a whole number of tiles"},
        {"bad base64 character", MapJson(TileLayer("ground", R"("encoding": "base64", "data": "AAAA*AAA")")),
         "layer \"ground\"", "base64 data holds the character '*'"},
        {"base64 after padding", MapJson(TileLayer("ground", R"("encoding": "base64", "data": "AA==AAAA")")),
         "layer \"ground\"", "goes on after its '=' padding"},
        {"broken base64 end", MapJson(TileLayer("ground", R"("encoding": "base64", "data": "AAAAA")")),
         "layer \"ground\"", "base64 data has a broken end"},
        {"base64 data as array", MapJson(TileLayer("ground", R"("encoding": "base64", "data": [1, 2])")),
         "layer \"ground\"", "base64 \"data\" must be a string"},
        {"damaged zlib", MapJson(Base64Layer("ground", damaged, "zlib")), "layer \"ground\"", "zlib data is damaged"},
        {"truncated zlib", MapJson(Base64Layer("ground", truncated, "zlib")), "layer \"ground\"",
         "zlib data ends too early"},
        {"zlib with stray bytes", MapJson(Base64Layer("ground", trailing, "zlib")), "layer \"ground\"",
         "followed by stray bytes"},
        {"zlib too long", MapJson(Base64Layer("ground", Compress(longer), "zlib")), "layer \"ground\"",
         "zlib data holds more than the 6 tiles expected"},
        {"zlib too short", MapJson(Base64Layer("ground", Compress({bytes.begin(), bytes.end() - 8}), "zlib")),
         "layer \"ground\"", "data has 4 tiles, expected 6"},
        {"empty zlib", MapJson(Base64Layer("ground", {}, "zlib")), "layer \"ground\"", "zlib data ends too early"},
        {"gzip", MapJson(Base64Layer("ground", bytes, "gzip")), "layer \"ground\"",
         "compression \"gzip\" is not supported; use zlib or none"},
        {"zstd", MapJson(Base64Layer("ground", bytes, "zstd")), "layer \"ground\"",
         "compression \"zstd\" is not supported"},
        {"compressed plain data", MapJson(TileLayer("ground", R"("compression": "zlib", "data": [1, 1, 1, 1, 1, 1])")),
         "layer \"ground\"", "plain array data cannot be compressed"},
        {"unknown encoding", MapJson(TileLayer("ground", R"("encoding": "hex", "data": "00")")), "layer \"ground\"",
         "encoding \"hex\" is not supported"},
        {"chunks", MapJson(R"({"name": "ground", "type": "tilelayer", "chunks": [], "width": 3, "height": 2})"),
         "layer \"ground\"", "chunked tile data"},
        {"narrow layer",
         MapJson(R"({"name": "ground", "type": "tilelayer", "width": 2, "height": 2, "data": [1, 1, 1, 1]})"),
         "layer \"ground\"", "layer size 2x2 differs from the map's 3x2"},
        {"layer height as text",
         MapJson(R"({"name": "ground", "type": "tilelayer", "width": 3, "height": "2", "data": [1, 1, 1, 1, 1, 1]})"),
         "layer \"ground\"", "\"height\" must be an integer"},
        {"no data", MapJson(R"({"name": "ground", "type": "tilelayer"})"), "layer \"ground\"", "missing \"data\""},
        {"two layers of a name", MapJson(ground + "," + ground), "layer \"ground\"", "two tile layers of this name"},
        {"group layer", MapJson(R"({"name": "stuff", "type": "group", "layers": []})"), "layer \"stuff\"",
         "group layers are not supported"},
        {"unknown layer type", MapJson(R"({"name": "x", "type": "hologram"})"), "layer \"x\"",
         "unknown layer type \"hologram\""},
        {"layer without a name", MapJson(R"({"type": "tilelayer"})"), "layer 0", "missing \"name\""},
        {"layer offset", MapJson(TileLayer("ground", R"("offsetx": 8, "data": [1, 1, 1, 1, 1, 1])")),
         "layer \"ground\"", "layer offsets are not supported"},
        {"object x as text", objectMap(R"({"id": 7, "name": "spawn", "type": "start", "x": "a", "y": 0})"),
         "object 7 (\"spawn\")", "\"x\" must be a number, not the string \"a\""},
        {"object without y", objectMap(R"({"id": 7, "type": "start", "x": 0})"), "object 7", "missing \"y\""},
        {"object without id", objectMap(R"({"type": "start", "x": 0, "y": 0})"), "layer \"markers\", object 0",
         "missing \"id\""},
        {"two objects of an id", objectMap(R"({"id": 7, "x": 0, "y": 0}, {"id": 7, "x": 1, "y": 1})"), "object 7",
         "a second object with this id"},
        {"object template", objectMap(R"({"id": 7, "template": "spawn.tx", "x": 0, "y": 0})"), "object 7",
         "object templates are not supported"},
        {"type and class disagree", objectMap(R"({"id": 7, "type": "start", "class": "end", "x": 0, "y": 0})"),
         "object 7", "\"type\" \"start\" and \"class\" \"end\" disagree"},
        {"negative width", objectMap(R"({"id": 7, "x": 0, "y": 0, "width": -2})"), "object 7",
         "width and height must not be negative"},
        {"polyline point as text", objectMap(R"({"id": 7, "x": 0, "y": 0, "polyline": [{"x": 0, "y": "1"}]})"),
         "object 7", "\"polyline\" point 0 y must be a number"},
        {"class property",
         objectMap(R"({"id": 7, "x": 0, "y": 0, "properties": [{"name": "p", "type": "class", "value": {}}]})"),
         "object 7, property \"p\"", "property type \"class\" is not supported"},
        {"int property as text",
         objectMap(R"({"id": 7, "x": 0, "y": 0, "properties": [{"name": "n", "type": "int", "value": "4"}]})"),
         "object 7, property \"n\"", "the value must be an integer"},
        {"float property as bool",
         objectMap(R"({"id": 7, "x": 0, "y": 0, "properties": [{"name": "f", "type": "float", "value": true}]})"),
         "object 7, property \"f\"", "the value must be a number"},
        {"two properties of a name",
         MapJson(ground, R"("properties": [{"name": "icon", "value": "a"}, {"name": "icon", "value": "b"}], )"),
         "map, property \"icon\"", "a second property of this name"},
        {"properties as an object", MapJson(ground, R"("properties": {"icon": "a"}, )"), "map",
         "\"properties\" must be an array"},
    };
    for (const Case& c : cases) {
        // Names the case in the output, since the checks below are the same for all of them.
        SCOPED_TRACE(c.What);
        try {
            TiledMap::Parse(c.Json, FILE_NAME);
            // Records the failure and goes on, so one map accepted by mistake does not hide the
            // cases after it.
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), FILE_NAME);
            EXPECT_EQ(e.Place(), c.Place);
            EXPECT_NE(e.Problem().find(c.Problem), std::string::npos) << e.what();
            // Searching backwards from position 0 can only match at the very start, so this tests
            // that the message begins with the file and the place, in that order.
            EXPECT_EQ(std::string(e.what()).rfind(FILE_NAME + ": " + c.Place + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(TiledMapTest, ReadsMapFilesFromAnyPathAndFromAssets)
{
    const testing_support::TempDir dir;
    const auto path = dir.Write("work/draft.tmj", MapJson(GroundPlain()));
    // The first argument is the file to open, the second the name to report. The file lies outside
    // any asset directory, which ReadFile allows.
    EXPECT_EQ(TiledMap::ReadFile(path, "draft.tmj").FindTileLayer("ground")->Gids, GIDS);
    try {
        TiledMap::ReadFile(dir.Path() / "missing.tmj", "missing.tmj");
        ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
        // Compared as a whole: the message must carry the short name and not the temporary
        // directory's path, which the test could not know beforehand.
        EXPECT_EQ(std::string(e.what()), "missing.tmj: map: no such map file");
    }

    dir.Write("assets/maps/a.tmj", MapJson(GroundPlain()));
    // Only the assets subdirectory becomes the root. The draft written above really exists beside
    // it, so the refusal at the end comes from the path leading out of the root and not from a
    // missing file.
    const engine::AssetDatabase assets(dir.Path() / "assets");
    EXPECT_EQ(TiledMap::Load(assets, "maps/a.tmj").File, "maps/a.tmj");
    // The asset database's rule holds for maps too: nothing outside assets/.
    EXPECT_THROW(TiledMap::Load(assets, "../work/draft.tmj"), LoadError);
}
