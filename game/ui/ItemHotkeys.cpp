/*
 * Polls four digit keys each frame and presses the panel in the matching slot of the HUD's last
 * built strip.
 */
#include "game/ui/ItemHotkeys.h"

#include "engine/input/Input.h"
#include "game/ui/GlobalUI.h"

#include <iterator>

namespace game {

TW_REGISTER_COMPONENT(ItemHotkeys)

namespace {
constexpr engine::Key SLOT_KEYS[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3, engine::Key::Alpha4};
} // namespace

void ItemHotkeys::Update()
{
    if (!GlobalUI::instance) return;
    const auto& panels = GlobalUI::instance->ItemsUI();
    // Stops at the shorter list: with two panels, keys 3 and 4 are ignored.
    for (size_t i = 0; i < std::size(SLOT_KEYS) && i < panels.size(); ++i) {
        if (!engine::Input::GetKeyDown(SLOT_KEYS[i])) continue;
        if (InventoryItemUI* panel = panels[i].Get()) panel->Press();
    }
}

} // namespace game
