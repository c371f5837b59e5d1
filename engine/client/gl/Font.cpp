/*
 * Bakes a TrueType font into one square atlas and answers lookups from code point to glyph. Load
 * packs the code points of Ranges() one after another, so a glyph's index is its range's first
 * index plus its offset in the range, and Find repeats that sum. The atlas pixels are filled last,
 * and Loaded() tests them, so it stays false until a load has gone through.
 */
#include "engine/client/gl/Font.h"

#include "engine/client/gl/ImageCodec.h"

#include <stb_truetype.h>

namespace engine::gl {

namespace {

constexpr int PADDING = 4; // atlas texels between glyphs, so mip levels do not bleed
constexpr uintmax_t MAX_FONT_BYTES = 32u * 1024u * 1024u;

} // namespace

// The ranges must stay in ascending order without overlaps, because Find stops at the first start
// it meets from the end. They add up to 211 glyphs.
const std::vector<Font::Range>& Font::Ranges()
{
    static const std::vector<Range> ranges = {
        {0x20, 95},  // ASCII
        {0xA0, 96},  // Latin-1
        {0x2013, 2}, // en and em dash
        {0x2018, 6}, // quotes
        {0x2022, 1}, // bullet
        {0x2026, 1}, // ellipsis
        {0x20AC, 1}, // euro
        {0x2190, 4}, // arrows
        {0x2605, 2}, // stars
        {0x2713, 2}, // check marks
        {0x2764, 1}, // heart
    };
    return ranges;
}

bool Font::Load(const std::filesystem::path& ttf, std::string& error)
{
    // The font ships with the game; stb_truetype trusts its tables, so only our own font
    // file is ever given to it.
    *this = Font();
    std::vector<uint8_t> bytes;
    if (!ImageCodec::ReadFile(ttf, MAX_FONT_BYTES, bytes, error)) return false;
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        error = ttf.string() + " is not a TrueType font";
        return false;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(ATLAS_SIDE) * ATLAS_SIDE);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), ATLAS_SIDE, ATLAS_SIDE, 0, PADDING, nullptr)) {
        error = "cannot start the font atlas";
        return false;
    }
    size_t total = 0;
    for (const Range& r : Ranges()) total += static_cast<size_t>(r.Count);
    // Sized in full before the loop: each range keeps a pointer into this array, which a later
    // growth would leave dangling.
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> ranges;
    size_t at = 0;
    for (const Range& r : Ranges()) {
        // Zeroed so that the range has no explicit code point list and stb_truetype takes the
        // consecutive run instead.
        stbtt_pack_range range{};
        range.font_size = BAKED_SIZE;
        range.first_unicode_codepoint_in_range = static_cast<int>(r.First);
        range.num_chars = r.Count;
        range.chardata_for_range = packed.data() + at;
        ranges.push_back(range);
        _firstCodepoints.push_back(r.First);
        _firstIndices.push_back(at);
        at += static_cast<size_t>(r.Count);
    }
    const int fitted = stbtt_PackFontRanges(&pack, bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Ends the packing before the result is looked at, so its working memory is released on
    // failure too.
    stbtt_PackEnd(&pack);
    if (!fitted) {
        error = "the font atlas is too small for " + ttf.string();
        return false;
    }

    // The same pixel height as in the packing, so metrics and glyph boxes share one scale. With
    // ascent 800, descent -200 and gap 90 font units the scale is 64 / 1000, and the line height
    // 1090 * 0.064 = 69.76.
    const float scale = stbtt_ScaleForPixelHeight(&info, BAKED_SIZE);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    _glyphs.resize(total);
    for (size_t i = 0; i < total; ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = _glyphs[i];
        g.Left = p.xoff;
        g.Right = p.xoff2;
        // stb_truetype measures y downwards from the baseline, so the signs flip: offsets -40 and
        // 10 become Top 40 and Bottom -10.
        g.Top = -p.yoff;
        g.Bottom = -p.yoff2;
        g.U0 = static_cast<float>(p.x0) / ATLAS_SIDE;
        g.U1 = static_cast<float>(p.x1) / ATLAS_SIDE;
        g.V0 = static_cast<float>(p.y0) / ATLAS_SIDE; // top edge
        g.V1 = static_cast<float>(p.y1) / ATLAS_SIDE; // bottom edge
        g.Advance = p.xadvance;
        g.Visible = p.x1 > p.x0 && p.y1 > p.y0;
    }
    // Needs the glyphs and range tables filled above. It is a copy, so it does not depend on the
    // glyph array.
    _fallback = Find(U'?');

    _atlas.Width = _atlas.Height = ATLAS_SIDE;
    _atlas.Rgba.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // White, premultiplied: every channel is the coverage.
        for (size_t c = 0; c < 4; ++c) _atlas.Rgba[i * 4 + c] = coverage[i];
    }
    return true;
}

// Searches from the last range back. U+2019 stops at 0x2018 with offset 1 and gives glyph 193 + 1
// = 194. U+2015 stops at 0x2013 with offset 2, past its two glyphs, and gets the fallback.
const Glyph& Font::Find(char32_t codepoint) const
{
    for (size_t r = _firstCodepoints.size(); r-- > 0;) {
        if (codepoint < _firstCodepoints[r]) continue;
        const char32_t offset = codepoint - _firstCodepoints[r];
        if (offset < static_cast<char32_t>(Ranges()[r].Count)) return _glyphs[_firstIndices[r] + offset];
        break;
    }
    return _fallback;
}

} // namespace engine::gl
