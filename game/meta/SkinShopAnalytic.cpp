#include "game/meta/SkinShopAnalytic.h"

#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "game/meta/PurchaseEventSender.h"
#include "game/meta/Shop.h"

namespace game {

TW_REGISTER_COMPONENT(SkinShopAnalytic)

void SkinShopAnalytic::Start()
{
    Shop* shop = GetComponent<Shop>();
    if (!shop) return;
    engine::Ref<SkinShopAnalytic> self(this);
    shop->OnItemPurchased.Add([self](int32_t index) {
        if (self) self->ItemPurchased(index);
    });
}

void SkinShopAnalytic::ItemPurchased(int32_t index) { tidewell::analytic::PurchaseEventSender::SendSkinPurchased(index); }

} // namespace game
