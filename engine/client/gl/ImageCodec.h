#pragma once

#include "engine/client/gl/ImagePixels.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// PNG files to and from pixels (stb_image inside). Textures keep premultiplied alpha, so
// linear filtering and blending never darken the edges of a cut-out.
class ImageCodec {
public:
    // The widest or tallest picture decoded, in pixels, checked from the header first.
    static constexpr int MAX_SIDE = 8192;
    // The largest picture file read.
    static constexpr uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    // Decodes a PNG (or any format stb_image reads) from memory.
    static bool Decode(const std::vector<uint8_t>& bytes, bool premultiply, ImagePixels& out, std::string& error);
    // The same from a file of at most MAX_FILE_BYTES; the error names the file.
    static bool DecodeFile(const std::filesystem::path& file, bool premultiply, ImagePixels& out, std::string& error);
    // Writes pixels as a PNG file.
    static bool WritePng(const std::filesystem::path& file, const ImagePixels& image, std::string& error);

    // Multiplies each pixel's colour by its alpha, rounding to nearest.
    static void Premultiply(std::vector<uint8_t>& rgba);
    // Turns rows upside down in place (files store the top row first).
    static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
    // The file's bytes; false with `error` when it cannot be read or is over `maxBytes`.
    static bool ReadFile(const std::filesystem::path& file, uintmax_t maxBytes, std::vector<uint8_t>& out,
                         std::string& error);
};

} // namespace engine::gl
