/*
 * Compares the money balance with the number read from a price label every frame and recolours the
 * label and images when the answer changes. Start must have saved the authored colours first, as
 * Show restores from them. Update settles `_short` before it looks at taps, so a tap is judged by
 * the current balance, and a refused one starts the flash that Update then counts down.
 */
#include "game/ui/PriceTag.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiEvents.h"
#include "game/economy/CurrencySystem.h"

#include <cctype>
#include <algorithm>
#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(PriceTag)

void PriceTag::Reflect(engine::Fields& f)
{
    f("_price", _price);
    f("_button", _button);
    f("_forSale", _forSale);
    f("_dimmed", _dimmed);
    f("_shortColor", _shortColor);
    f("_flashColor", _flashColor);
    f("_dimFactor", _dimFactor).Range(0, 1);
    f("_flashSeconds", _flashSeconds).Min(0);
}

std::optional<int64_t> PriceTag::PriceOf(const std::string& label)
{
    int64_t price = 0;
    size_t digits = 0;
    for (const char c : label) {
        // Reading stops at the first non-digit or after 12 digits, which keeps the sum well within
        // int64_t.
        if (!std::isdigit(static_cast<unsigned char>(c)) || digits >= 12) break;
        price = price * 10 + (c - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return price;
}

void PriceTag::Start()
{
    _currency = GetGameObject().GetScene().FindObjectOfType<CurrencySystem>();
    if (_price) _priceColor = _price->Color;
    // A missing image still adds a colour, so both lists share the same indices.
    for (const engine::Ref<engine::Image>& image : _dimmed) _imageColors.push_back(image ? image->Color : engine::Rgba::White());
}

bool PriceTag::IsShort() const
{
    if (!_currency || !_price || (_forSale && !_forSale->ActiveSelf())) return false;
    const std::optional<int64_t> price = PriceOf(_price->Value);
    // A label without a price is never short.
    return price && static_cast<double>(_currency->Money()) < static_cast<double>(*price);
}

void PriceTag::Update()
{
    Show(IsShort());
    WatchTaps();
    if (_flashLeft > 0.0f) _flashLeft = std::max(0.0f, _flashLeft - engine::Time::UnscaledDeltaTime());
    // Two blinks over the flash.
    const bool lit = _flashLeft > 0.0f && std::fmod(_flashLeft / _flashSeconds * 4.0f, 2.0f) >= 1.0f;
    // With 0.4 seconds to flash, the label is lit from just under 0.4 down to 0.3 left, and again
    // from just under 0.2 down to 0.1.
    if (_short && _price) _price->Color = lit ? _flashColor : _shortColor;
}

void PriceTag::OnDisable()
{
    // A flash or press cut off by hiding does not carry on at the next showing.
    _flashLeft = 0.0f;
    _pressedHere = false;
}

void PriceTag::WatchTaps()
{
    if (!_button) return;
    // A button that is not interactable never hears the tap; the tag does.
    const auto over = [this]() { return engine::UiEvents::HandlerAt(engine::Input::PointerPosition()) == _button.Get(); };
    // The press must both start and end on the button; sliding onto or off it does not count.
    if (engine::Input::PointerPressed()) _pressedHere = over();
    if (!engine::Input::PointerReleased()) return;
    if (_pressedHere && _short && over()) {
        _flashLeft = _flashSeconds;
        OnRefused.Invoke();
    }
    _pressedHere = false;
}

void PriceTag::Show(bool isShort)
{
    if (isShort == _short) return;
    _short = isShort;
    if (_price) _price->Color = isShort ? _shortColor : _priceColor;
    for (size_t i = 0; i < _dimmed.size() && i < _imageColors.size(); ++i) {
        if (!_dimmed[i]) continue;
        const engine::Rgba c = _imageColors[i];
        // Darkened from the saved colour, not the current one, so repeated changes do not add up;
        // alpha is kept.
        _dimmed[i]->Color = isShort ? engine::Rgba{c.r * _dimFactor, c.g * _dimFactor, c.b * _dimFactor, c.a} : c;
    }
}

} // namespace game
