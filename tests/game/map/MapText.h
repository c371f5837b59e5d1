#pragma once

#include "tests/support/Base64.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Small stage maps for tests, drawn as rows from the top of the map: '.' ground, '~' hole,
// '#' an obstacle on ground, 'S' and 'E' ground with a start or end marker (a point object
// at the tile's centre). Tiles are 16 pixels; tile data as a plain array, base64 or
// base64 with zlib (stored, uncompressed deflate blocks, so no zlib is needed to write it).
class MapText {
public:
    enum class Encoding { PLAIN, BASE64, ZLIB };
    static constexpr int TILE = 16;

    explicit MapText(std::vector<std::string> rows) : _rows(std::move(rows)) {}

    MapText& WithEncoding(Encoding encoding)
    {
        _encoding = encoding;
        return *this;
    }
    // Adds the top bits Tiled uses for flipped and rotated tiles to every tile id.
    MapText& WithFlipFlags()
    {
        _flipFlags = 0xE0000000u;
        return *this;
    }
    // A JSON array of Tiled properties for the map, e.g. R"([{"name": "icon", ...}])".
    MapText& WithMapProperties(std::string json)
    {
        _mapProperties = std::move(json);
        return *this;
    }
    // More objects for the markers layer, as JSON objects separated by commas.
    MapText& WithObjects(std::string json)
    {
        _extraObjects = std::move(json);
        return *this;
    }

    int Width() const { return static_cast<int>(_rows.front().size()); }
    int Height() const { return static_cast<int>(_rows.size()); }

    std::string Json() const
    {
        std::string layers = TileLayer(1, "ground", Gids('g')) + ",\n" + TileLayer(2, "obstacles", Gids('o'));
        std::string objects = Markers();
        if (!_extraObjects.empty()) objects += (objects.empty() ? "" : ",\n") + _extraObjects;
        layers += ",\n{\"id\": 3, \"name\": \"markers\", \"type\": \"objectgroup\", \"objects\": [" + objects + "]}";
        std::string text = "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"infinite\": false, \"width\": " +
                           std::to_string(Width()) + ", \"height\": " + std::to_string(Height()) +
                           ", \"tilewidth\": 16, \"tileheight\": 16, \"tilesets\": [{\"firstgid\": 1, \"source\": "
                           "\"tiles.tsj\"}],\n\"layers\": [" +
                           layers + "]";
        if (!_mapProperties.empty()) text += ", \"properties\": " + _mapProperties;
        return text + "}\n";
    }

    // A zlib stream of stored blocks.
    static std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> out{0x78, 0x01};
        size_t at = 0;
        do {
            const size_t n = std::min<size_t>(data.size() - at, 65535);
            const bool last = at + n == data.size();
            out.push_back(last ? 1 : 0);
            out.push_back(static_cast<uint8_t>(n & 0xFF));
            out.push_back(static_cast<uint8_t>(n >> 8));
            out.push_back(static_cast<uint8_t>(~n & 0xFF));
            out.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        } while (at < data.size());
        uint32_t a = 1, b = 0;
        for (const uint8_t byte : data) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        const uint32_t adler = b << 16 | a;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
        return out;
    }

private:
    std::vector<uint32_t> Gids(char layer) const
    {
        std::vector<uint32_t> gids;
        for (const std::string& row : _rows) {
            for (const char c : row) {
                const bool set = layer == 'g' ? c != '~' : c == '#';
                gids.push_back(set ? (layer == 'g' ? 1u : 2u) | _flipFlags : 0u);
            }
        }
        return gids;
    }

    std::string TileLayer(int id, const std::string& name, const std::vector<uint32_t>& gids) const
    {
        std::string text = "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name +
                           "\", \"type\": \"tilelayer\", \"width\": " + std::to_string(Width()) +
                           ", \"height\": " + std::to_string(Height()) + ", ";
        if (_encoding == Encoding::PLAIN) {
            std::string data;
            for (const uint32_t gid : gids) {
                if (!data.empty()) data += ',';
                data += std::to_string(gid);
            }
            return text + "\"data\": [" + data + "]}";
        }
        std::vector<uint8_t> bytes;
        for (const uint32_t gid : gids) {
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(gid >> shift));
        }
        if (_encoding == Encoding::ZLIB) bytes = StoredZlib(bytes);
        const std::string compression = _encoding == Encoding::ZLIB ? "zlib" : "";
        return text + "\"encoding\": \"base64\", \"compression\": \"" + compression + "\", \"data\": \"" +
               testing_support::Base64(bytes) + "\"}";
    }

    std::string Markers() const
    {
        std::string objects;
        int id = 1;
        for (size_t r = 0; r < _rows.size(); ++r) {
            for (size_t c = 0; c < _rows[r].size(); ++c) {
                const char mark = _rows[r][c];
                if (mark != 'S' && mark != 'E') continue;
                objects += std::string(objects.empty() ? "" : ",\n") + "{\"id\": " + std::to_string(id++) +
                           ", \"name\": \"\", \"type\": \"" + (mark == 'S' ? "start" : "end") +
                           "\", \"point\": true, \"x\": " + std::to_string(static_cast<int>(c) * TILE + TILE / 2) +
                           ", \"y\": " + std::to_string(static_cast<int>(r) * TILE + TILE / 2) + "}";
            }
        }
        return objects;
    }

    std::vector<std::string> _rows;
    Encoding _encoding = Encoding::PLAIN;
    uint32_t _flipFlags = 0;
    std::string _mapProperties;
    std::string _extraObjects;
};

} // namespace testing_support
