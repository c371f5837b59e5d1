/*
 * Translates browser key codes into engine keys through a fixed table.
 */
#include "engine/platform/web/WebKeys.h"

#include <utility>

namespace engine::web {

Key WebKeys::ForCode(std::string_view code)
{
    // Codes must match exactly, including case. Several may share one key: both Enter and
    // NumpadEnter give Key::Return. A code missing here yields Key::None, which makes
    // WebCanvas::OnKey leave the event to the browser.
    static constexpr std::pair<std::string_view, Key> KEYS[] = {
        {"KeyW", Key::W},           {"KeyA", Key::A},         {"KeyS", Key::S},           {"KeyD", Key::D},
        {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right},
        {"Space", Key::Space},      {"Escape", Key::Escape},  {"Enter", Key::Return},     {"NumpadEnter", Key::Return},
        {"KeyP", Key::P},           {"KeyF", Key::F},         {"Digit1", Key::Alpha1},    {"Digit2", Key::Alpha2},
        {"Digit3", Key::Alpha3},    {"Digit4", Key::Alpha4},
    };
    for (const auto& [name, key] : KEYS)
        if (name == code) return key;
    return Key::None;
}

} // namespace engine::web
