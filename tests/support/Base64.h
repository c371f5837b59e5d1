/*
 * Encodes bytes as text by packing three into 24 bits and writing those as four 6-bit letters,
 * with '=' for bytes that aren't there.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Standard base64 with padding, as Tiled writes layer data.
inline std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The single byte 77 gives n = 0x4D0000, whose top two groups are 19 and 16, hence "TQ==".
        const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < bytes.size() ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? ALPHABET[n & 63] : '=';
    }
    return out;
}

} // namespace testing_support
