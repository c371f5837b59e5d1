/*
 * Pins down two text helpers: numbers are written so that they parse back unchanged, and strings
 * become JSON literals.
 */
#include "game/util/TextFormat.h"

#include <gtest/gtest.h>

#include <limits>

using game::TextFormat;

// The float itself decides the digits: widened to double, 0.1f would need many more, starting
// 0.10000000149.
TEST(TextFormatTest, FloatsAreTheShortestTextThatReadsBackTheSame)
{
    const struct {
        float Value;
        const char* Text;
    } cases[] = {
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {100.0f, "100"},
        {-0.0f, "-0"},
        {1e-7f, "1e-07"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormat::Float(c.Value), c.Text);
}

TEST(TextFormatTest, QuotedEscapesWhatJsonNeedsAndKeepsTheRest)
{
    EXPECT_EQ(TextFormat::Quoted(""), "\"\"");
    EXPECT_EQ(TextFormat::Quoted("Axe_Tesla"), "\"Axe_Tesla\"");
    EXPECT_EQ(TextFormat::Quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(TextFormat::Quoted("\n\r\t\x1f"), "\"\\n\\r\\t\\u001f\"");
    // The length is given because a plain C string would end at the embedded zero and lose the x.
    EXPECT_EQ(TextFormat::Quoted(std::string("nul\0x", 5)), "\"nul\\u0000x\"");
    EXPECT_EQ(TextFormat::Quoted("\xe6\xbd\xae /"), "\"\xe6\xbd\xae /\"");
}
