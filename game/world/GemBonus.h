#pragma once

#include "game/world/BonusObject.h"

namespace game {

// Gems for the purse that pays for towers, taken by a body with a PlayerInventory.
class GemBonus final : public BonusObject {
    TW_COMPONENT(GemBonus)

public:
    void Reflect(engine::Fields& f) override;

protected:
    bool PickUp(engine::GameObject& collector) override;

private:
    int32_t _gems = 1;
};

} // namespace game
