#include "game/player/HeldWeapon.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(HeldWeapon)

void HeldWeapon::Reflect(engine::Fields& f)
{
    f("_held", _held);
    f("_thrown", _thrown);
}

void HeldWeapon::LateUpdate()
{
    if (!_held || !_thrown) return;
    const bool out = _thrown->ActiveSelf();
    if (_held->ActiveSelf() == out) _held->SetActive(!out);
}

} // namespace game
