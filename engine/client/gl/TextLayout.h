#pragma once

#include "engine/core/Rgba.h"
#include "engine/ui/TextAlign.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

class Font;
struct Glyph;

// A glyph placed by a layout: its quad (y up), the atlas coordinates of its bottom-left
// (U0, V0) and top-right (U1, V1) corners, and its colour. An inline picture has the index
// of its icon in the set the layout was built with, and the picture's own corners.
struct PlacedGlyph {
    // The quad in the caller's units, y up, the block centred on y = 0.
    float Left, Bottom, Right, Top;
    // The atlas (or picture) corners, 0 to 1.
    float U0, V0, U1, V1;
    // The run's colour, or the settings' colour outside markup.
    Rgba Color;
    // Index into the icons the layout was built with; -1 for a glyph of the font.
    int32_t Icon = -1;
};

// A picture set in text in place of a character (the game's "@" is a coin). It stands
// ICON_HEIGHT of the font size high, centred on the capitals, with a little room either
// side, and is drawn in its own colours, faded with the text.
struct InlineIcon {
    // The character it stands in for.
    char32_t Codepoint = 0;
    // Width over height.
    float Aspect = 1.0f;

    // In units of the font size: the picture's height, the height of its centre above the
    // baseline, and the room on each side.
    static constexpr float HEIGHT = 0.72f;
    // Its centre's height above the baseline.
    static constexpr float CENTRE = 0.31f;
    // The room on each side.
    static constexpr float SIDE = 0.06f;
};

// Lines of marked-up text set in a font: colour runs from "<color=...>" markup, line breaks
// at '\n', word wrap at a box width (a word longer than the box breaks between letters),
// each line aligned in the box, the block centred vertically on y = 0. Units are the
// caller's: `size` is the font's pixel height in those units. A box width of 0 aligns
// around x = 0 instead (left: starting there, right: ending there). Characters that have an
// inline icon are set as that picture.
class TextLayout {
public:
    struct Settings {
        // The font's pixel height in the caller's units.
        float Size = 28.0f;
        // The box lines align in, caller's units; 0 aligns around x = 0.
        float BoxWidth = 0.0f;
        // Breaks lines at BoxWidth; without a box only at line breaks.
        bool Wrap = false;
        // Each line's place in the box.
        TextAlign Align = TextAlign::Center;
        // The colour of text outside colour markup.
        Rgba Color = Rgba::White();
        bool operator==(const Settings&) const = default;
    };

    // `icons` must outlive the layout only during the call.
    void Build(const Font& font, std::string_view markup, const Settings& settings,
               std::span<const InlineIcon> icons = {});
    // Whether Build with these inputs would give the same layout (so a cached one serves);
    // a cache builds with one set of icons throughout.
    bool Matches(std::string_view markup, const Settings& settings) const
    {
        return _built && settings == _settings && markup == _markup;
    }

    // The glyphs that draw something (not spaces, not fully transparent runs) and the icons,
    // in text order.
    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }
    // Lines after breaking, at least 1 once built.
    size_t LineCount() const { return _lines.size(); }
    // The block's height: lines times the line height, caller's units.
    float Height() const { return _height; }
    // Width of the widest line, trailing spaces left out.
    float Width() const { return _width; }

    // The next code point of UTF-8 text at `at`, which it moves past; a malformed sequence
    // gives U+FFFD and skips one byte.
    static char32_t NextCodepoint(std::string_view text, size_t& at);

private:
    struct Char {
        char32_t Codepoint;
        Rgba Color;
        float Advance;
        int32_t Icon;
    };
    struct Line {
        size_t Begin, End;
    };

    void ReadChars(const Font& font, std::string_view markup, std::span<const InlineIcon> icons);
    void BreakLines();
    float LineWidth(const Line& line) const;
    void Place(const Font& font, std::span<const InlineIcon> icons);
    void PlaceIcon(const InlineIcon& icon, const Char& c, float x, float baseline);

    std::string _markup;
    Settings _settings;
    bool _built = false;
    std::vector<Char> _chars;
    std::vector<Line> _lines;
    std::vector<PlacedGlyph> _glyphs;
    float _scale = 1.0f;
    float _height = 0.0f;
    float _width = 0.0f;
};

} // namespace engine::gl
