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
    // Bits in a mask, numbered 0 to 31.
    static constexpr int COUNT = 32;

    // Every bit unnamed; `noun` names a bit in load errors ("layer").
    explicit BitNames(std::string noun) : _noun(std::move(noun)) {}

    // -1 when no bit has that name; an empty name is no bit's.
    int Find(std::string_view name) const;
    // Empty for an unnamed bit or one outside 0 to 31.
    const std::string& Name(int bit) const;
    // Names `bit`, which must be 0 to 31; an empty name unnames it.
    void Set(int bit, std::string name) { _names[bit] = std::move(name); }
    // Unnames every bit.
    void Clear() { _names.fill({}); }
    // What one bit is, for load errors ("layer").
    const std::string& Noun() const { return _noun; }

private:
    std::string _noun;
    std::array<std::string, COUNT> _names{};
};

} // namespace engine
