/*
 * Registers the component and exposes its currency reference to reflection under
 * "_currencySystem".
 */
#include "game/economy/CurrencySystemHandler.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(CurrencySystemHandler)

void CurrencySystemHandler::Reflect(engine::Fields& f) { f("_currencySystem", _currencySystem); }

} // namespace game
