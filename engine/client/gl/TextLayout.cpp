/*
 * Turns marked-up text into positioned quads in three passes. ReadChars flattens the colour runs
 * into characters with a colour, an advance and perhaps an icon; BreakLines splits them into index
 * ranges; Place aligns each range and emits the quads. Each pass reads what the one before stored,
 * so Build's order matters. The icons are found by index, so ReadChars and Place must get the same
 * set.
 */
#include "engine/client/gl/TextLayout.h"

#include "engine/client/gl/Font.h"

#include <algorithm>
#include <cstdint>

namespace engine::gl {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

int32_t IconOf(char32_t codepoint, std::span<const InlineIcon> icons)
{
    for (size_t i = 0; i < icons.size(); ++i) {
        // The first match wins when two icons share a character.
        if (icons[i].Codepoint == codepoint) return static_cast<int32_t>(i);
    }
    return -1;
}

float IconAdvance(const InlineIcon& icon, float size)
{
    // An aspect of 1 at size 100 takes (0.72 + 0.12) * 100 = 84 units.
    return (InlineIcon::HEIGHT * icon.Aspect + 2.0f * InlineIcon::SIDE) * size;
}

} // namespace

// `at` must be inside the text. Each path moves it on by at least one byte, so a loop over the
// text ends.
char32_t TextLayout::NextCodepoint(std::string_view text, size_t& at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The lead byte's high bits give the length and its low bits start the value: E2 82 AC starts
    // with 2, then takes 6 bits from each later byte to reach 0x20AC. A stray continuation byte
    // matches none and leaves the length 0.
    if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return REPLACEMENT;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD, then "A".
            ++at;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(length);
    return cp;
}

void TextLayout::Build(const Font& font, std::string_view markup, const Settings& settings,
                       std::span<const InlineIcon> icons)
{
    _markup.assign(markup);
    _settings = settings;
    _built = true;
    // Converts font metrics to the caller's units: Size 20 with a font baked at 40 gives 0.5. Set
    // before the passes, which all measure with it or with _settings.
    _scale = settings.Size / font.BakedSize();
    ReadChars(font, markup, icons);
    BreakLines();
    Place(font, icons);
}

void TextLayout::ReadChars(const Font& font, std::string_view markup, std::span<const InlineIcon> icons)
{
    _chars.clear();
    for (const TextRun& run : ParseColorMarkup(markup)) {
        // Marked-up runs take their own colour, faded with the text's alpha.
        const Rgba color = run.HasColor ? Rgba{run.R, run.G, run.B, run.A * _settings.Color.a} : _settings.Color;
        for (size_t at = 0; at < run.Text.size();) {
            const char32_t cp = NextCodepoint(run.Text, at);
            // Dropped, so "\r\n" makes one line break.
            if (cp == '\r') continue;
            // A line feed is kept as a character of no width for BreakLines to find, and is not
            // looked up as an icon.
            const int32_t icon = cp == '\n' ? -1 : IconOf(cp, icons);
            float advance = 0.0f;
            if (icon >= 0) advance = IconAdvance(icons[static_cast<size_t>(icon)], _settings.Size);
            else if (cp != '\n') advance = font.Find(cp).Advance * _scale;
            _chars.push_back({cp, color, advance, icon});
        }
    }
}

// Lines are half-open ranges into _chars that leave out the '\n' or space they were broken at. One
// forward pass tracks the current line's start, its width so far and its last space.
void TextLayout::BreakLines()
{
    _lines.clear();
    const bool wrap = _settings.Wrap && _settings.BoxWidth > 0.0f;
    size_t begin = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0.0f;
    for (size_t i = 0; i < _chars.size(); ++i) {
        const char32_t cp = _chars[i].Codepoint;
        if (cp == '\n') {
            _lines.push_back({begin, i});
            begin = i + 1;
            x = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces do not cause a break but may hang over the edge. Requiring i > begin gives each
        // wrapped line at least one character, even in a box narrower than a letter.
        if (wrap && cp != ' ' && i > begin && x + _chars[i].Advance > _settings.BoxWidth) {
            // With a box of 50 and characters 10 wide, "abc defg" overflows at "e": the line ends
            // at the space, index 3, and the next begins at "d".
            if (lastSpace != SIZE_MAX) {
                _lines.push_back({begin, lastSpace});
                begin = lastSpace + 1;
            } else {
                _lines.push_back({begin, i});
                begin = i;
            }
            lastSpace = SIZE_MAX;
            x = 0.0f;
            // Characters between the new start and i were already passed, so their width is
            // counted again; in that example x restarts at 10 for the "d".
            for (size_t j = begin; j < i; ++j) x += _chars[j].Advance;
        }
        if (cp == ' ') lastSpace = i;
        x += _chars[i].Advance;
    }
    // Added unconditionally, so empty text has one empty line and a closing '\n' leaves an empty
    // line below it.
    _lines.push_back({begin, _chars.size()});
}

float TextLayout::LineWidth(const Line& line) const
{
    // Trailing spaces are left out so that they do not push centred or right-aligned text aside.
    size_t end = line.End;
    while (end > line.Begin && _chars[end - 1].Codepoint == ' ') --end;
    float width = 0.0f;
    for (size_t i = line.Begin; i < end; ++i) width += _chars[i].Advance;
    return width;
}

void TextLayout::Place(const Font& font, std::span<const InlineIcon> icons)
{
    _glyphs.clear();
    const float lineHeight = font.LineHeight() * _scale;
    const float ascent = font.Ascent() * _scale, descent = font.Descent() * _scale;
    _height = lineHeight * static_cast<float>(_lines.size());
    _width = 0.0f;
    for (size_t l = 0; l < _lines.size(); ++l) {
        const Line& line = _lines[l];
        const float width = LineWidth(line);
        _width = std::max(_width, width);
        // The line's box is centred on its share of the block; the glyphs' ascent and
        // descent are centred in the box.
        const float centre = _height * 0.5f - lineHeight * (static_cast<float>(l) + 0.5f);
        const float baseline = centre - (ascent + descent) * 0.5f;
        float x = 0.0f;
        // A box of 100 and a line of 60 start at 20. With a BoxWidth of 0 the same formulas give
        // -30 centred and -60 right-aligned, placing the line around x = 0.
        if (_settings.Align == TextAlign::Center) x = (_settings.BoxWidth - width) * 0.5f;
        else if (_settings.Align == TextAlign::Right) x = _settings.BoxWidth - width;
        for (size_t i = line.Begin; i < line.End; ++i) {
            const Char& c = _chars[i];
            if (c.Icon >= 0) {
                PlaceIcon(icons[static_cast<size_t>(c.Icon)], c, x, baseline);
                x += c.Advance;
                continue;
            }
            const Glyph& g = font.Find(c.Codepoint);
            if (g.Visible && c.Color.a > 0.0f) {
                // The font's V1 belongs to the quad's bottom and its V0 to the top, so they swap
                // places here to fit PlacedGlyph's order.
                _glyphs.push_back({x + g.Left * _scale, baseline + g.Bottom * _scale, x + g.Right * _scale,
                                   baseline + g.Top * _scale, g.U0, g.V1, g.U1, g.V0, c.Color});
            }
            // Advances even when nothing was emitted, so spaces and transparent runs keep their
            // room.
            x += c.Advance;
        }
    }
}

void TextLayout::PlaceIcon(const InlineIcon& icon, const Char& c, float x, float baseline)
{
    if (c.Color.a <= 0.0f) return;
    const float size = _settings.Size;
    const float height = InlineIcon::HEIGHT * size;
    const float left = x + InlineIcon::SIDE * size;
    // At size 100 the picture is 72 high and its bottom lies 31 - 36 = -5 from the baseline, its
    // top at 67.
    const float bottom = baseline + InlineIcon::CENTRE * size - height * 0.5f;
    // The picture keeps its own colours; only the text's fading reaches it.
    _glyphs.push_back({left, bottom, left + height * icon.Aspect, bottom + height, 0.0f, 0.0f, 1.0f, 1.0f,
                       Rgba{1.0f, 1.0f, 1.0f, c.Color.a}, c.Icon});
}

} // namespace engine::gl
