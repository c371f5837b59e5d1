#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace game {

// Reports every skin bought in the Shop on its object to the analytics service.
class SkinShopAnalytic final : public engine::Component {
    TW_COMPONENT(SkinShopAnalytic)

public:
    void ItemPurchased(int32_t index);

    void Start() override;
};

} // namespace game
