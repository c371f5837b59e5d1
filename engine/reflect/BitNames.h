#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// Names for the 32 bits of a mask, as authored files write them: a mask field as a list of
// names (or a number), one bit of it (an object's layer) as a name (or its index). The noun
// says what a bit is in load errors ("layer").
class BitNames {
public:
    static constexpr int COUNT = 32;

    explicit BitNames(std::string noun) : _noun(std::move(noun)) {}

    // -1 when no bit has that name; an empty name is no bit's.
    int Find(std::string_view name) const;
    // Empty for an unnamed bit or one outside 0 to 31.
    const std::string& Name(int bit) const;
    void Set(int bit, std::string name) { _names[bit] = std::move(name); }
    void Clear() { _names.fill({}); }
    const std::string& Noun() const { return _noun; }

private:
    std::string _noun;
    std::array<std::string, COUNT> _names{};
};

} // namespace engine
