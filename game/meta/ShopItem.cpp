/*
 * Relays a button press to OnSelected and switches to the owned look when told to; it stores
 * nothing, so the shop has to call Purchased again in each scene.
 */
#include "game/meta/ShopItem.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(ShopItem)

void ShopItem::Reflect(engine::Fields& f)
{
    f("index", index).Min(0);
    f("lockImage", lockImage);
    f("costText", costText);
    f("OnPurchased", OnPurchased);
}

void ShopItem::Methods(engine::MethodTable& m) { m("TrySelect", &ShopItem::TrySelect); }

void ShopItem::TrySelect() { OnSelected.Invoke(*this); }

void ShopItem::Purchased()
{
    if (lockImage) lockImage->SetActive(false);
    OnPurchased.Invoke();
}

} // namespace game
