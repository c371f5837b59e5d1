#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Shop;

// The player's look: one model per shop item, of which the one last selected in `_shop` is
// the one shown. It listens from the moment the character is made, before the shop starts,
// so the saved skin is worn from the first frame. Without a shop the authored model stays.
class PlayerSkins final : public engine::Component {
    TW_COMPONENT(PlayerSkins)

public:
    // Shows model `index` (and hands its animator and legs to PlayerParameters); nothing when
    // it is the one shown already or when there is no such model.
    void SkinSelected(int32_t index);

    // The skin models in item order.
    const std::vector<engine::Ref<engine::GameObject>>& Skins() const { return _skins; }
    // Where the shop's picture of a skin model named `skinName` lies under assets/, drawn by
    // `tidewell icons`: "sprites/skins/" + the name + ".png".
    static std::string PicturePath(const std::string& skinName);

    void Reflect(engine::Fields& f) override;
    void Awake() override;

private:
    engine::Ref<Shop> _shop;
    std::vector<engine::Ref<engine::GameObject>> _skins;
};

} // namespace game
