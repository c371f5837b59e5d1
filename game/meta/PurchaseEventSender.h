#pragma once

#include <cstdint>
#include <string>

namespace tidewell::analytic {

// Purchase events, each sent at once; no call ever fails into the game.
class PurchaseEventSender {
public:
    // `upgradeType` is the multiplier's name, `level` the upgrade level just bought.
    static void SendUpgradePurchased(const std::string& upgradeType, int32_t level);
    // `skin` is the item's index in the shop.
    static void SendSkinPurchased(int32_t skin);
};

} // namespace tidewell::analytic
