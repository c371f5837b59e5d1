#pragma once

#include "engine/input/Input.h"

#include <string_view>

namespace engine::web {

// The browser's key codes (KeyboardEvent.code: the key's physical place, so WASD stays
// under the left hand on any layout) as the game's keys.
class WebKeys {
public:
    // Key::None for keys the game does not use.
    static Key ForCode(std::string_view code);
};

} // namespace engine::web
