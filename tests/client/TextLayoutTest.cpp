/*
 * Checks how a string becomes placed glyphs, comparing numbers rather than pixels. One font is
 * loaded for the whole suite; the layout tests build a TextLayout from it and read back glyph
 * edges, widths, line counts and colours. Expected positions are worked out from the font's own
 * advances and line height, so no measured pixel values are written down here. The UTF-8 test
 * needs no layout and steps through raw bytes instead.
 */
#include "engine/client/gl/Font.h"
#include "engine/client/gl/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace engine;
using namespace engine::gl;

namespace {

// Text set in the game's own font, on the CPU.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set before loading, so that the teardown frees the font even when Load fails.
        font = new Font();
        std::string error;
        ASSERT_TRUE(font->Load(std::filesystem::path(TIDEWELL_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf", error))
            << error;
    }
    static void TearDownTestSuite()
    {
        delete font;
        font = nullptr;
    }

    static TextLayout Lay(std::string_view text, float box = 0.0f, TextAlign align = TextAlign::Left, bool wrap = false)
    {
        TextLayout layout;
        TextLayout::Settings s;
        // At the baked size one unit of advance is one unit of layout, so tests can compare widths
        // with sums of Advance() without scaling.
        s.Size = Font::BAKED_SIZE;
        s.BoxWidth = box;
        s.Wrap = wrap;
        s.Align = align;
        layout.Build(*font, text, s);
        return layout;
    }

    static float Advance(char32_t c) { return font->Find(c).Advance; }

    static inline Font* font = nullptr;
};

TEST_F(TextLayoutTest, FontBakesLatinAndTheGamesSymbols)
{
    EXPECT_TRUE(font->Find(U'A').Visible);
    EXPECT_TRUE(font->Find(U'\u00E9').Visible); // é
    EXPECT_TRUE(font->Find(U'\u2605').Visible); // ★
    EXPECT_FALSE(font->Find(U' ').Visible);
    // A space has no picture but still moves the pen: it adds width and no glyph.
    EXPECT_GT(font->Find(U' ').Advance, 0.0f);
    // Unknown characters draw as '?'.
    EXPECT_EQ(font->Find(U'\u4E00').U0, font->Find(U'?').U0);
    // Descent is negative, below the baseline, so subtracting it gives the full height.
    EXPECT_NEAR(font->Ascent() - font->Descent(), Font::BAKED_SIZE, 0.5f);
    EXPECT_EQ(font->Atlas().Width, Font::ATLAS_SIDE);
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineInTheBox)
{
    const float width = Advance(U'A') + Advance(U'B');
    const TextLayout left = Lay("AB", 300.0f, TextAlign::Left);
    const TextLayout centre = Lay("AB", 300.0f, TextAlign::Center);
    const TextLayout right = Lay("AB", 300.0f, TextAlign::Right);
    ASSERT_EQ(left.Glyphs().size(), 2u);
    EXPECT_NEAR(left.Width(), width, 0.01f);
    // A glyph's picture need not start exactly at the pen; measuring from the left-aligned one
    // cancels that offset. With a width of 60, centring would shift by 120 and right alignment by
    // 240.
    const float leftEdge = left.Glyphs()[0].Left;
    EXPECT_NEAR(centre.Glyphs()[0].Left - leftEdge, (300.0f - width) / 2, 0.01f);
    EXPECT_NEAR(right.Glyphs()[0].Left - leftEdge, 300.0f - width, 0.01f);
    // Without a box, centred text is centred on x = 0.
    EXPECT_NEAR(Lay("AB", 0.0f, TextAlign::Center).Glyphs()[0].Left - leftEdge, -width / 2, 0.01f);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesThenLetters)
{
    EXPECT_EQ(Lay("one\ntwo").LineCount(), 2u);
    const float twoWords = Lay("aaa bbb").Width();
    // The box holds two words with one unit to spare for rounding, so the third goes to a second
    // line.
    EXPECT_EQ(Lay("aaa bbb ccc", twoWords + 1.0f, TextAlign::Left, true).LineCount(), 2u);
    EXPECT_EQ(Lay("aaa bbb ccc", twoWords + 1.0f, TextAlign::Left, false).LineCount(), 1u);
    // A word wider than the box breaks between letters.
    const TextLayout word = Lay("WWWWWWWWW", Advance(U'W') * 3.5f, TextAlign::Left, true);
    // Three letters fit in 3.5 advances, so nine make three lines.
    EXPECT_EQ(word.LineCount(), 3u);
    EXPECT_LE(word.Width(), Advance(U'W') * 3.5f);
    // The wrapped line drops the space it broke at.
    const TextLayout wrapped = Lay("aaa bbb ccc", twoWords + 1.0f, TextAlign::Left, true);
    EXPECT_EQ(wrapped.Glyphs().size(), 9u);
}

TEST_F(TextLayoutTest, BlockIsCentredVertically)
{
    const TextLayout one = Lay("Hx");
    EXPECT_NEAR(one.Height(), font->LineHeight(), 0.01f);
    for (const PlacedGlyph& g : one.Glyphs()) {
        // Y grows upwards from the middle of the block, which spans half its height either way.
        EXPECT_GE(g.Bottom, -one.Height() / 2 - 0.5f);
        EXPECT_LE(g.Top, one.Height() / 2 + 0.5f);
    }
    const TextLayout three = Lay("H\nH\nH");
    ASSERT_EQ(three.Glyphs().size(), 3u);
    // The middle line sits where a single line would; the others a line above and below.
    EXPECT_NEAR(three.Glyphs()[1].Bottom, Lay("H").Glyphs()[0].Bottom, 0.01f);
    EXPECT_NEAR(three.Glyphs()[0].Bottom - three.Glyphs()[1].Bottom, font->LineHeight(), 0.01f);
}

TEST_F(TextLayoutTest, MarkupColoursRunsAndIsNotDrawn)
{
    TextLayout layout;
    TextLayout::Settings s;
    s.Color = {1, 1, 1, 0.5f};
    // Tags set red, green and blue only; alpha stays that of the settings, here 0.5. The last tag
    // is never closed and runs to the end of the text.
    layout.Build(*font, "<color=#FF0000>a</color>b<color=#00FF00>c", s);
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_EQ(layout.Glyphs()[0].Color, (Rgba{1, 0, 0, 0.5f}));
    EXPECT_EQ(layout.Glyphs()[1].Color, (Rgba{1, 1, 1, 0.5f}));
    EXPECT_EQ(layout.Glyphs()[2].Color, (Rgba{0, 1, 0, 0.5f}));
    EXPECT_TRUE(layout.Matches("<color=#FF0000>a</color>b<color=#00FF00>c", s));
    // A change of alpha alone is enough to need a new layout.
    s.Color = {1, 1, 1, 1};
    EXPECT_FALSE(layout.Matches("<color=#FF0000>a</color>b<color=#00FF00>c", s));
}

TEST_F(TextLayoutTest, AnIconTakesItsCharactersPlaceAsAPictureOnTheLine)
{
    // Each entry pairs a character with its picture's width in heights. A glyph's Icon is the
    // index in this array, or -1 for a font character.
    const InlineIcon coin[] = {{U'@', 1.0f}, {U'#', 2.0f}};
    TextLayout::Settings s;
    s.Size = Font::BAKED_SIZE;
    s.Align = TextAlign::Left;
    s.Color = {1, 0.9f, 0.2f, 0.5f};
    TextLayout layout;
    layout.Build(*font, "12 @", s, coin);
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    // Index 2, since the space places no glyph. This refers into the layout's glyphs, so read it
    // before the layout is built again.
    const PlacedGlyph& icon = layout.Glyphs()[2];
    EXPECT_EQ(icon.Icon, 0);
    EXPECT_EQ(layout.Glyphs()[0].Icon, -1);
    // One square picture, InlineIcon::HEIGHT of the size high, set after "12 " and its own
    // room, centred on the capitals, in its own colours faded with the text.
    const float pen = Advance(U'1') + Advance(U'2') + Advance(U' ');
    const float side = InlineIcon::HEIGHT * s.Size;
    EXPECT_NEAR(icon.Left, pen + InlineIcon::SIDE * s.Size, 0.01f);
    EXPECT_NEAR(icon.Right - icon.Left, side, 0.01f);
    EXPECT_NEAR(icon.Top - icon.Bottom, side, 0.01f);
    const float capsCentre = (Lay("H").Glyphs()[0].Bottom + Lay("H").Glyphs()[0].Top) / 2;
    EXPECT_NEAR((icon.Bottom + icon.Top) / 2, capsCentre, s.Size * 0.05f);
    EXPECT_GE(icon.Bottom, -layout.Height() / 2);
    EXPECT_LE(icon.Top, layout.Height() / 2);
    EXPECT_EQ(icon.Color, (Rgba{1, 1, 1, 0.5f}));
    EXPECT_EQ((std::array{icon.U0, icon.V0, icon.U1, icon.V1}), (std::array{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(layout.Width(), pen + side + 2 * InlineIcon::SIDE * s.Size, 0.01f);

    // A wider picture takes more room, in the width and in wrapping; without icons the
    // character is the font's own.
    TextLayout wide;
    wide.Build(*font, "#", s, coin);
    EXPECT_NEAR(wide.Width(), (2 * InlineIcon::HEIGHT + 2 * InlineIcon::SIDE) * s.Size, 0.01f);
    // Wide enough for the text and the bare picture, but not for the room on both sides of it.
    s.BoxWidth = pen + side;
    s.Wrap = true;
    layout.Build(*font, "12 @", s, coin);
    EXPECT_EQ(layout.LineCount(), 2u) << "the icon's room does not fit after 12";
    const TextLayout plain = Lay("12 @");
    ASSERT_EQ(plain.Glyphs().size(), 3u);
    EXPECT_EQ(plain.Glyphs()[2].Icon, -1);
    EXPECT_NEAR(plain.Width(), pen + Advance(U'@'), 0.01f);
}

TEST_F(TextLayoutTest, Utf8IsDecodedAndMalformedBytesAreReplaced)
{
    size_t at = 0;
    // Two bytes, three bytes, one byte, then a lead byte cut off by the end: the position goes 0,
    // 2, 5, 6, 7.
    const std::string text = "\xC3\xA9\xE2\x98\x85z\xC3";
    EXPECT_EQ(TextLayout::NextCodepoint(text, at), U'\u00E9');
    EXPECT_EQ(TextLayout::NextCodepoint(text, at), U'\u2605');
    EXPECT_EQ(TextLayout::NextCodepoint(text, at), U'z');
    EXPECT_EQ(TextLayout::NextCodepoint(text, at), U'\uFFFD');
    EXPECT_EQ(at, text.size());
    // The first byte promises two more, but 0x28 cannot continue it. Only that first byte is
    // consumed, so the next call starts at the valid '('.
    const std::string broken = "\xE2\x28\xA1";
    at = 0;
    EXPECT_EQ(TextLayout::NextCodepoint(broken, at), U'\uFFFD');
    EXPECT_EQ(at, 1u);
}

} // namespace
