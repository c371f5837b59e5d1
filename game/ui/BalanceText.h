#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string>

namespace game {

class CurrencySystem;

// A label of the money balance on a panel of its own (the upgrade list), as the HUD shows
// it: "{0} @" with the balance truncated. It reads the balance before the first frame and
// after every gain and spending.
class BalanceText final : public engine::Component {
    TW_COMPONENT(BalanceText)

public:
    static std::string Format(float money);

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    engine::Ref<CurrencySystem> _currencySystem;
    engine::Ref<engine::Text> _text;
    size_t _decreased = 0;
    size_t _collected = 0;
    bool _listening = false;
};

} // namespace game
