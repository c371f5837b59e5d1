#pragma once

#include "game/world/BonusObject.h"

namespace game {

// Money: `_money` for each level the player has reached (the saved level index + 1), taken by
// a body with a CurrencySystemHandler.
class CoinBonus final : public BonusObject {
    TW_COMPONENT(CoinBonus)

public:
    // What the coin pays now.
    int64_t Amount() const;

    void Reflect(engine::Fields& f) override;

protected:
    bool PickUp(engine::GameObject& collector) override;

private:
    int32_t _money = 5;
};

} // namespace game
