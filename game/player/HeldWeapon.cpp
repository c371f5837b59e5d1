/*
 * Each LateUpdate gives the held objects the opposite active state of the thrown one, writing only
 * on a difference; without a thrown object nothing changes.
 */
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
    if (!_thrown) return;
    const bool out = _thrown->ActiveSelf();
    for (const engine::Ref<engine::GameObject>& held : _held) {
        if (held && held->ActiveSelf() == out) held->SetActive(!out);
    }
}

} // namespace game
