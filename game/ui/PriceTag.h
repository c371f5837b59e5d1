#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class CurrencySystem;

// Makes an item the player cannot afford look so: while the money balance is below the price
// its price label shows ("150 @", an upgrade's or a skin's), the label turns `_shortColor` and
// the `_dimmed` images darken; a tap on its button then flashes the label for `_flashSeconds`
// of real time. A label without a price ("MAX"), or an item no longer for sale (`_forSale`
// hidden: a skin owned), looks as usual.
class PriceTag final : public engine::Component {
    TW_COMPONENT(PriceTag)

public:
    // The price at the start of a label ("150 @" -> 150); none when it does not start with one.
    static std::optional<int64_t> PriceOf(const std::string& label);

    // Once per refused tap, for a sound to answer it.
    static inline engine::CallbackList<> OnRefused;

    bool Short() const { return _short; }
    bool Flashing() const { return _flashLeft > 0.0f; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool IsShort() const;
    void Show(bool isShort);
    void WatchTaps();

    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _forSale;
    std::vector<engine::Ref<engine::Image>> _dimmed;
    engine::Rgba _shortColor = {1.0f, 0.3f, 0.28f, 1.0f};
    engine::Rgba _flashColor = engine::Rgba::White();
    float _dimFactor = 0.5f;
    float _flashSeconds = 0.4f;

    engine::Ref<CurrencySystem> _currency;
    engine::Rgba _priceColor = engine::Rgba::White();
    std::vector<engine::Rgba> _imageColors;
    bool _short = false;
    bool _pressedHere = false;
    float _flashLeft = 0.0f;
};

} // namespace game
