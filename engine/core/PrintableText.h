#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text from files or libraries made safe for one line of a terminal or a log: control
// characters (C0, DEL and the C1 range U+0080..U+009F, which terminals also obey) are written
// as \xNN or \u00NN, bytes that are not UTF-8 as \xNN, and text longer than `maxBytes` after
// escaping keeps its start and its end around " ... ", cut between characters.
std::string PrintableText(std::string_view text, size_t maxBytes);

} // namespace engine
