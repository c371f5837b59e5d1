#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/EventList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace game {

// One button of a shop's row. It knows its number within the shop and shows whether it is
// owned; the shop decides what a press does.
class ShopItem final : public engine::Component {
    TW_COMPONENT(ShopItem)

public:
    // Authored: the item's number within its shop (the skin it stands for).
    int32_t index = 0;
    // Shown while the item is not owned.
    engine::Ref<engine::GameObject> lockImage;
    // The price, written by the shop.
    engine::Ref<engine::Text> costText;
    // Hears every press, with the item; the shop listens.
    engine::CallbackList<ShopItem&> OnSelected;
    // Authored: runs when the item becomes owned (at the shop's start for an owned item too).
    engine::EventList OnPurchased;

    // The button's press: announces the item to OnSelected.
    void TrySelect();
    // Marks the item owned: hides the lock and runs OnPurchased.
    void Purchased();

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);
};

} // namespace game
