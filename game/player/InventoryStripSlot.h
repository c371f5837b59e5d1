#pragma once

#include "engine/core/CallbackList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

// One button of the level's inventory strip: a carried tower's picture, name and gem cost.
// A click reports the slot index; greyed out, the button cannot be clicked.
class InventoryStripSlot final : public engine::Component {
    TW_COMPONENT(InventoryStripSlot)

public:
    engine::CallbackList<int32_t> OnClicked;

    void Initialize(const std::shared_ptr<engine::Sprite>& picture, const std::string& name, int32_t index);
    void SetGemCost(int32_t cost);
    // Usable (clickable, not greyed) or not.
    void SetActive(bool active);
    bool Usable() const { return _button && _button->Interactable; }
    int32_t Index() const { return _index; }
    // Presses the slot's button, as a tap on it does (nothing while greyed out).
    void Press();
    // The button's click: reports the slot index.
    void Click();

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _picture;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _costText;
    engine::Ref<engine::GameObject> _cover;
    int32_t _index = 0;
};

} // namespace game
