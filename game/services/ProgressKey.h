#pragma once

#include "engine/platform/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// What the saved progress holds under a key: the type of its value and what the game reads
// while it is absent. Knows every fixed key of Progress and recognises the keys built from
// parts by their pattern; tools use it to show and edit the progress as the game reads it.
class ProgressKey {
public:
    using Type = engine::SettingsStore::Kind;
    using Value = std::variant<int32_t, float, std::string>;

    // The key itself for a fixed key; for a key built from parts, its pattern with the free
    // parts in angle brackets ("Level<multiplier name>").
    std::string Name;
    Type ValueType = Type::INT;
    // What the game reads while the key is absent; none where that comes from authored data
    // or where the game only asks whether the key is there.
    std::optional<Value> Default;
    // The same in words, for the keys without a Default.
    std::string Absent;
    // For an int32 the game reads only within bounds: the lowest and highest it plays (any
    // other value reads as the Default, and the progress tool refuses to store it).
    std::optional<std::pair<int32_t, int32_t>> Range;

    // The fixed keys, in the order the game's progress table gives them.
    static const std::vector<ProgressKey>& Fixed();
    // The patterns of the keys built from parts.
    static const std::vector<ProgressKey>& Composite();
    // The definition `key` falls under; none for a key the game never reads or writes.
    static std::optional<ProgressKey> Find(std::string_view key);
    // "int32", "float" or "string".
    static const char* TypeName(Type type);
};

} // namespace game
