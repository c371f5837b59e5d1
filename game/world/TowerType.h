#pragma once

#include "engine/reflect/Fields.h"

#include <cstdint>

namespace game {

// Whether mobs treat a placed tower as a target (ATTACK) or not (TRAP).
enum class TowerType : int32_t { TRAP = 0, ATTACK = 1 };

inline const engine::EnumTable& ReflectEnum(TowerType*)
{
    static const engine::EnumTable table{{"TRAP", 0}, {"ATTACK", 1}};
    return table;
}

} // namespace game
