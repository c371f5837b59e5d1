/*
 * Pays out a coin through the currency system found on the collector and shows the sum as a
 * floating text. `PickUp` gives up before paying when there is no handler or no currency, and that
 * false leaves the coin lying.
 */
#include "game/world/CoinBonus.h"

#include "engine/scene/GameObject.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystemHandler.h"

namespace game {

TW_REGISTER_COMPONENT(CoinBonus)

void CoinBonus::Reflect(engine::Fields& f)
{
    BonusObject::Reflect(f);
    f("_money", _money).Min(0);
}

// In 64 bits: a stored level is trusted, however far it has counted.
int64_t CoinBonus::Amount() const { return int64_t{_money} * (int64_t{Progress::CurrentLevel()} + 1); }

bool CoinBonus::PickUp(engine::GameObject& collector)
{
    const auto* handler = collector.GetComponent<CurrencySystemHandler>();
    CurrencySystem* currency = handler ? handler->Currency() : nullptr;
    if (!currency) return false;
    // With `_money` 5 and a saved level index of 2 this is 5 * 3 = 15.
    const int64_t amount = Amount();
    currency->AddMoney(static_cast<float>(amount));
    ShowAmount(amount);
    return true;
}

} // namespace game
