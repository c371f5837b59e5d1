#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class CurrencySystem;
class ShopItem;

// A row of items at one price, the first always owned. Pressing an owned item selects it;
// pressing another buys it when the balance covers the price, then selects it. Ownership
// ("Purchased" + type + index) and the selection ("Selected" + type) live in the progress
// store, so a skin bought or chosen in one scene is the one worn in the next.
class Shop final : public engine::Component {
    TW_COMPONENT(Shop)

public:
    // The selected item's index: at the start (the saved one) and at every selection.
    engine::CallbackList<int32_t> OnItemSelected;
    // An item's index, once it has been bought.
    engine::CallbackList<int32_t> OnItemPurchased;

    // Selects an owned item (saved, announced, highlighted); an unowned one goes to
    // TryPurchaseItem instead.
    void TrySelectItem(ShopItem& item);
    // Buys the item when the currency can take the price, then selects it; a short balance
    // changes nothing.
    void TryPurchaseItem(ShopItem& item);

    bool IsPurchased(int32_t index) const;
    // The saved selection; 0 when none is saved.
    int32_t SelectedIndex() const;
    int32_t ItemCost() const { return _itemCost; }
    // The items found at the start, in scene order.
    const std::vector<engine::Ref<ShopItem>>& Items() const { return shopItems; }

    void Reflect(engine::Fields& f) override;
    // Item 0 is owned from the moment a shop exists.
    void Awake() override;
    void Start() override;

private:
    void Highlight(ShopItem& item);

    int32_t _itemCost = 0;
    std::string _shopType;
    engine::Ref<engine::UiRect> _selectRect;
    engine::Ref<engine::Transform> _shopTransform;
    engine::Ref<CurrencySystem> currencySystem;
    std::vector<engine::Ref<ShopItem>> shopItems;
};

} // namespace game
