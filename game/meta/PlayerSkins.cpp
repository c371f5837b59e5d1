/*
 * Swaps the player's visible model when the shop announces a selected item. The item's index is
 * used directly as the position in _skins, so both must keep the same order.
 */
#include "game/meta/PlayerSkins.h"

#include "engine/reflect/Fields.h"
#include "game/meta/Shop.h"
#include "game/player/PlayerParameters.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerSkins)

void PlayerSkins::Reflect(engine::Fields& f)
{
    f("_shop", _shop);
    f("_skins", _skins);
}

std::string PlayerSkins::PicturePath(const std::string& skinName) { return "sprites/skins/" + skinName + ".png"; }

void PlayerSkins::Awake()
{
    if (!_shop) return;
    _shop->OnItemSelected.Add(WhileAlive(*this, &PlayerSkins::SkinSelected));
}

void PlayerSkins::SkinSelected(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= _skins.size() || !_skins[static_cast<size_t>(index)]) return;
    engine::GameObject& chosen = *_skins[static_cast<size_t>(index)];
    if (chosen.ActiveSelf()) return;
    // Hides every model, since which one was showing is not recorded.
    for (const engine::Ref<engine::GameObject>& skin : _skins) {
        if (skin) skin->SetActive(false);
    }
    chosen.SetActive(true);
    // Comes after the switch, so the chosen model is already active when the animator is updated.
    if (auto* parameters = GetComponent<PlayerParameters>()) parameters->UpdateAnimator();
}

} // namespace game
