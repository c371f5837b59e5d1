/*
 * Maps names to mask bit numbers and back.
 */
#include "engine/reflect/BitNames.h"

namespace engine {

int BitNames::Find(std::string_view name) const
{
    // Unnamed bits hold empty strings, which an empty name would otherwise match.
    if (name.empty()) return -1;
    for (int i = 0; i < COUNT; ++i) {
        if (_names[i] == name) return i;
    }
    return -1;
}

const std::string& BitNames::Name(int bit) const
{
    static const std::string none;
    return bit >= 0 && bit < COUNT ? _names[bit] : none;
}

} // namespace engine
