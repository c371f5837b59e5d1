/*
 * Turns a purchase into one log line and one analytics event. Both are built inside
 * AnalyticEvent::Guarded, so making the text and the parameters falls under the guard as well as
 * the sending.
 */
#include "game/meta/PurchaseEventSender.h"

#include "engine/core/Log.h"
#include "game/meta/AnalyticEvent.h"

namespace tidewell::analytic {

void PurchaseEventSender::SendUpgradePurchased(const std::string& upgradeType, int32_t level)
{
    AnalyticEvent::Guarded([&] {
        engine::Log::Write("upgrade tower " + upgradeType);
        AnalyticEvent::Report("tower_upgrade", {{"upgrade_type", upgradeType}, {"upgrade_level", level}}, true);
    });
}

void PurchaseEventSender::SendSkinPurchased(int32_t skin)
{
    AnalyticEvent::Guarded([&] {
        engine::Log::Write("purchased skin " + std::to_string(skin));
        AnalyticEvent::Report("skin_purchased", {{"index", skin}}, true);
    });
}

} // namespace tidewell::analytic
