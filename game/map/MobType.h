#pragma once

#include "engine/reflect/Fields.h"

#include <cstdint>

namespace game {

// Which cells a mob may cross: walking mobs need ground, flying mobs also cross holes.
enum class MobType : int32_t { NONE = 0, WALKING = 1, FLYING = 2 };

inline const engine::EnumTable& ReflectEnum(MobType*)
{
    static const engine::EnumTable table{{"NONE", 0}, {"WALKING", 1}, {"FLYING", 2}};
    return table;
}

} // namespace game
