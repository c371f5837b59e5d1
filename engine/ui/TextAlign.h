#pragma once

#include "engine/reflect/Fields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };

// The alignments by name, as scene files write them.
inline const EnumTable& ReflectEnum(TextAlign*)
{
    static const EnumTable table{{"Left", 0}, {"Center", 1}, {"Right", 2}};
    return table;
}

// A run of text in one colour, from "<color=#RRGGBB>...</color>" markup (names such as
// "red" and "#RRGGBBAA" also work). Text outside any tag has no colour of its own.
struct TextRun {
    // The run's characters, markup removed.
    std::string Text;
    // False for text outside any colour tag: it takes the label's own colour.
    bool HasColor = false;
    // The run's colour, components 0 to 1, when HasColor.
    float R = 1, G = 1, B = 1, A = 1;
};

// Splits text into runs of one colour, in order; empty runs are left out, so empty text
// gives none.
std::vector<TextRun> ParseColorMarkup(std::string_view text);
// The text without its markup.
std::string StripMarkup(std::string_view text);

} // namespace engine
