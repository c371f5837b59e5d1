/*
 * Pins down how PrintableText makes text fit to show: control characters and bytes that are not
 * valid UTF-8 become visible escapes, and text over the given length loses its middle to " ... ".
 */
#include "engine/core/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

using engine::PrintableText;

TEST(PrintableTextTest, ControlCharactersAndBrokenUtf8AreEscaped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
        {"del\x7f", "del\\x7f"},
        {"csi \xc2\x9b" "31m", "csi \\u009b31m"},       // C1 control, U+009B
        {"caf\xc3\xa9 \xe2\x86\x92", "caf\xc3\xa9 \xe2\x86\x92"}, // UTF-8 letters stay
        {"cut \xe2\x86", "cut \\xe2\\x86"},            // a sequence cut short
        {"over \xc0\xaf long", "over \\xc0\\xaf long"}, // an overlong form
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PrintableText(text, 100), expected) << text;
}

TEST(PrintableTextTest, LongTextKeepsItsStartAndItsEnd)
{
    const std::string text = "start " + std::string(1000000, 'x') + " end";
    const std::string shown = PrintableText(text, 60);
    EXPECT_LE(shown.size(), 60u);
    EXPECT_EQ(shown.substr(0, 6), "start ");
    EXPECT_EQ(shown.substr(shown.size() - 4), " end");
    EXPECT_NE(shown.find(" ... "), std::string::npos);
    // Never cut inside a character: arrows are three bytes each.
    std::string arrows;
    for (int i = 0; i < 300; ++i) arrows += "\xe2\x86\x92";
    const std::string cut = PrintableText(arrows, 41);
    const size_t gap = cut.find(" ... ");
    ASSERT_NE(gap, std::string::npos);
    // The part before the gap must be whole arrows, so its length divides by three. The same goes
    // for the part after the gap's five bytes, which must also begin with an arrow's first byte,
    // 0xe2.
    EXPECT_EQ(gap % 3, 0u) << cut;
    EXPECT_EQ((cut.size() - gap - 5) % 3, 0u) << cut;
    EXPECT_EQ(static_cast<unsigned char>(cut[gap + 5]), 0xe2u);
}
