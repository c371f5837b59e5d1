#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRect.h"
#include "game/meta/InventoryItem.h"
#include "game/player/InventoryStripSlot.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

// The level's plain inventory strip, until the full heads-up display takes it over: one
// button per carried tower, in slot order from left to right and ending at the strip's
// right edge, each named after its item. The digit keys 1 to 4 click the first four.
class InventoryStrip final : public engine::Component {
    TW_COMPONENT(InventoryStrip)

public:
    static inline engine::Ref<InventoryStrip> instance;

    // Builds the buttons anew; a click on button i calls `listener(i)`.
    void UpdateInventory(const std::vector<InventoryItem>& items, const std::function<void(int32_t)>& listener);
    // Button `index` usable or greyed out.
    void ActivateItemMode(int32_t index, bool active);
    const std::vector<engine::Ref<InventoryStripSlot>>& Slots() const { return _slots; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::UiRect> _content;
    engine::Ref<InventoryStripSlot> _slotPrefab;
    // Canvas units from one button's left edge to the next one's.
    float _spacing = 132.0f;
    std::vector<engine::Ref<InventoryStripSlot>> _slots;
};

} // namespace game
