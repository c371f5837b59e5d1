#pragma once

#include "engine/scene/Component.h"
#include "game/economy/CurrencySystem.h"
#include "engine/object/Ref.h"

namespace game {

// Lets a pickup reach the scene's currency from the body that touched it.
class CurrencySystemHandler final : public engine::Component {
    TW_COMPONENT(CurrencySystemHandler)

public:
    // The scene's currency system; null when none is set.
    CurrencySystem* Currency() const { return _currencySystem.Get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<CurrencySystem> _currencySystem;
};

} // namespace game
