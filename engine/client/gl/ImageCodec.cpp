/*
 * Moves pictures between files and RGBA pixels held bottom row first, the order in which OpenGL
 * takes texture rows. DecodeFile chains ReadFile and Decode; Decode checks the header, decodes,
 * flips the rows and premultiplies if asked. WritePng flips a copy back but leaves colours as they
 * are, so premultiplied pixels are written premultiplied. Failures return false with a message in
 * `error`.
 */
#include "engine/client/gl/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine::gl {

bool ImageCodec::ReadFile(const std::filesystem::path& file, uintmax_t maxBytes, std::vector<uint8_t>& out,
                          std::string& error)
{
    // With an error code, file_size reports a missing file here instead of throwing.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = file.string() + " is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // An empty file passes as zero bytes; Decode is what refuses it.
    out.resize(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}

bool ImageCodec::Decode(const std::vector<uint8_t>& bytes, bool premultiply, ImagePixels& out, std::string& error)
{
    // stb_image takes the length as an int, so larger buffers must stop before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "not a picture (empty or too large)";
        return false;
    }
    const auto* data = bytes.data();
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Check the size from the header before decoding anything, so a hostile file cannot ask
    // for a huge allocation.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = std::string("not a picture: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
        error = "picture size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
        return false;
    }
    // The final 4 forces RGBA output whatever the file holds, while `channels` receives the file's
    // own count. The unique_ptr frees the pixels on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &w, &h, &channels, 4),
                                                     stbi_image_free);
    if (!pixels) {
        error = std::string("cannot decode picture: ") + stbi_failure_reason();
        return false;
    }
    out.Width = w;
    out.Height = h;
    out.Rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    FlipRows(out.Rgba, w, h);
    if (premultiply) Premultiply(out.Rgba);
    return true;
}

bool ImageCodec::DecodeFile(const std::filesystem::path& file, bool premultiply, ImagePixels& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, MAX_FILE_BYTES, bytes, error)) return false;
    if (!Decode(bytes, premultiply, out, error)) {
        // ReadFile's messages already carry the path, so only Decode's get it prefixed.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool ImageCodec::WritePng(const std::filesystem::path& file, const ImagePixels& image, std::string& error)
{
    // A negative side would wrap in this product, but the sign checks below reject it before
    // `expected` is compared.
    const size_t expected = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 4;
    if (image.Width <= 0 || image.Height <= 0 || image.Rgba.size() != expected) {
        error = "no pixels to write";
        return false;
    }
    // The caller's image is const, so the flip works on a copy.
    std::vector<uint8_t> rows = image.Rgba;
    FlipRows(rows, image.Width, image.Height);
    if (!stbi_write_png(file.string().c_str(), image.Width, image.Height, 4, rows.data(), image.Width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

void ImageCodec::Premultiply(std::vector<uint8_t>& rgba)
{
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 before the division rounds to nearest: colour 201 at alpha 128 gives 25855 /
        // 255 = 101, where plain truncation gives 100. Alpha 255 keeps the colour and alpha 0
        // makes it black.
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

void ImageCodec::FlipRows(std::vector<uint8_t>& rgba, int width, int height)
{
    const size_t stride = static_cast<size_t>(width) * 4;
    // A buffer too short for the given size is left unchanged, so the copies below stay inside it.
    if (rgba.size() < stride * static_cast<size_t>(height)) return;
    std::vector<uint8_t> row(stride);
    // The two ends walk inwards until they meet: height 5 swaps rows 0 and 4, then 1 and 3, and
    // leaves row 2.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = rgba.data() + stride * static_cast<size_t>(top);
        uint8_t* b = rgba.data() + stride * static_cast<size_t>(bottom);
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace engine::gl
