/*
 * Keeps a text label equal to the currency system's balance by redrawing it on each gain or
 * spending. Start subscribes and draws once; OnDestroy unsubscribes only if Start got that far.
 */
#include "game/ui/BalanceText.h"

#include "engine/reflect/Fields.h"
#include "game/economy/CurrencySystem.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(BalanceText)

void BalanceText::Reflect(engine::Fields& f)
{
    f("_currencySystem", _currencySystem);
    f("_text", _text);
}

// The cast cuts toward zero, so 12.9 shows as "12 @" and the label never promises more money than
// there is.
std::string BalanceText::Format(float money) { return std::to_string(static_cast<int32_t>(money)) + " @"; }

void BalanceText::Start()
{
    if (!_currencySystem) return;
    _decreased = _currencySystem->OnMoneyDecreased.Add(WhileAlive(*this, &BalanceText::Show));
    _collected = _currencySystem->OnMoneyCollected.Add(WhileAlive(*this, [](BalanceText& text, float) { text.Show(); }));
    _listening = true;
    Show();
}

void BalanceText::OnDestroy()
{
    if (!_listening || !_currencySystem) return;
    _currencySystem->OnMoneyDecreased.Remove(_decreased);
    _currencySystem->OnMoneyCollected.Remove(_collected);
}

void BalanceText::Show()
{
    if (_text && _currencySystem) _text->SetText(Format(_currencySystem->Money()));
}

} // namespace game
