/*
 * Stateless conversions from SDL's scancodes, pointer positions and stick axes to the engine's
 * keys and vectors, with y turned to point up.
 */
#include "engine/client/InputMapping.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::client {

Key InputMapping::KeyForScancode(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_F: return Key::F;
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1: return Key::Alpha1;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2: return Key::Alpha2;
    case SDL_SCANCODE_3:
    case SDL_SCANCODE_KP_3: return Key::Alpha3;
    case SDL_SCANCODE_4:
    case SDL_SCANCODE_KP_4: return Key::Alpha4;
    default: return Key::None;
    }
}

Vec2 InputMapping::PointerFromWindow(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                                     int drawableHeight)
{
    // A window of 800 x 600 with a drawable of 1600 x 1200 takes (100, 50) to (200, 1100). A
    // window size of 0 gives a scale of 1 instead of a division by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

Vec2 InputMapping::PointerFromTouch(float x, float y, int drawableWidth, int drawableHeight)
{
    return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
}

Vec2 InputMapping::Stick(int rawX, int rawY)
{
    // -32768 / 32767 is just past -1, hence the clamp.
    const auto axis = [](int raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); };
    const Vec2 v{axis(rawX), -axis(rawY)};
    const float length = v.Magnitude();
    // This also keeps a length of 0 out of the division below.
    if (length <= STICK_DEAD_ZONE) return {};
    // A length of 0.575 becomes 0.425 / 0.85 = 0.5. Diagonals can be longer than 1, up to about
    // 1.41, and are capped; the direction stays as it was.
    const float scaled = std::min((length - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE), 1.0f);
    return v * (scaled / length);
}

} // namespace engine::client
