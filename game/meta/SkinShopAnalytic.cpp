/*
 * Joins the OnItemPurchased list of the Shop on the same object at the start and passes each
 * bought index on to PurchaseEventSender; without a Shop it reports nothing.
 */
#include "game/meta/SkinShopAnalytic.h"

#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "game/meta/PurchaseEventSender.h"
#include "game/meta/Shop.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(SkinShopAnalytic)

void SkinShopAnalytic::Start()
{
    Shop* shop = GetComponent<Shop>();
    if (!shop) return;
    shop->OnItemPurchased.Add(WhileAlive(*this, &SkinShopAnalytic::ItemPurchased));
}

void SkinShopAnalytic::ItemPurchased(int32_t index) { tidewell::analytic::PurchaseEventSender::SendSkinPurchased(index); }

} // namespace game
