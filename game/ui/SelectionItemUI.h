#pragma once

#include "engine/core/CallbackList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <memory>

namespace game {

// One slot of the towers panel's row of chosen towers: the chosen tower's picture, or the
// empty-slot placeholder. A click reports the slot index.
class SelectionItemUI final : public engine::Component {
    TW_COMPONENT(SelectionItemUI)

public:
    engine::CallbackList<int32_t> OnClicked;

    // Shows `itemSprite` in place of the placeholder.
    void Initialize(const std::shared_ptr<engine::Sprite>& itemSprite, int32_t index);
    // Back to the placeholder; the index stays.
    void Unselect();
    // A press of the slot's button: OnClicked hears the index.
    void Click();

    int32_t Index() const { return _index; }
    bool Empty() const;
    std::shared_ptr<engine::Sprite> Sprite() const { return _itemImage ? _itemImage->Picture : nullptr; }

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);

private:
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::GameObject> _hammerImage;
    int32_t _index = 0;
};

} // namespace game
