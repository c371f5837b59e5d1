#pragma once

#include "engine/client/gl/ImagePixels.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// A glyph in the atlas. Offsets are from the pen on the baseline, y up, in atlas pixels
// (the font as baked at BakedSize()); texture coordinates address the atlas as uploaded
// (its first row at v = 0).
struct Glyph {
    // The glyph's box around the pen, atlas pixels, y up.
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
    // Its corners in the atlas, 0 to 1.
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    // How far the pen moves after it, atlas pixels.
    float Advance = 0;
    // False for glyphs that draw nothing (a space).
    bool Visible = false;
};

// A TrueType font baked once into an atlas (stb_truetype inside): Latin-1 and the few
// symbols the game's texts use. The atlas is white with coverage as premultiplied alpha, so
// text draws through the same textured, tinted path as pictures.
class Font {
public:
    // The pixel height the font is baked at; layouts scale from it.
    static constexpr float BAKED_SIZE = 64.0f;
    // The atlas's width and height in pixels.
    static constexpr int ATLAS_SIDE = 1024;

    // Bakes the font file; false with a reason when the file is missing or not a font.
    bool Load(const std::filesystem::path& ttf, std::string& error);
    // A Load has succeeded.
    bool Loaded() const { return !_atlas.Rgba.empty(); }

    // The glyph for a code point; characters the atlas lacks draw as '?'.
    const Glyph& Find(char32_t codepoint) const;
    // BAKED_SIZE.
    float BakedSize() const { return BAKED_SIZE; }
    // Font metrics at the baked size, y up: ascent above the baseline, descent (negative)
    // below it, and the distance between baselines.
    float Ascent() const { return _ascent; }
    // Negative: how far below the baseline the font reaches.
    float Descent() const { return _descent; }
    // From one baseline to the next, at the baked size.
    float LineHeight() const { return _lineHeight; }
    // The baked atlas, to be uploaded once; empty before Load.
    const ImagePixels& Atlas() const { return _atlas; }

private:
    struct Range {
        char32_t First;
        int Count;
    };
    static const std::vector<Range>& Ranges();

    ImagePixels _atlas;
    std::vector<Glyph> _glyphs; // code points of Ranges() in order
    std::vector<char32_t> _firstCodepoints;
    std::vector<size_t> _firstIndices;
    Glyph _fallback;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
};

} // namespace engine::gl
