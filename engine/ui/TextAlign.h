#pragma once

#include "engine/reflect/Fields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };

inline const EnumTable& ReflectEnum(TextAlign*)
{
    static const EnumTable table{{"Left", 0}, {"Center", 1}, {"Right", 2}};
    return table;
}

// A run of text in one colour, from "<color=#RRGGBB>...</color>" markup (names such as
// "red" and "#RRGGBBAA" also work). Text outside any tag has no colour of its own.
struct TextRun {
    std::string Text;
    bool HasColor = false;
    float R = 1, G = 1, B = 1, A = 1;
};

std::vector<TextRun> ParseColorMarkup(std::string_view text);
// The text without its markup.
std::string StripMarkup(std::string_view text);

} // namespace engine
