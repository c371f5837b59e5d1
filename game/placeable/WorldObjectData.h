#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace game {

// The inventory picture and name of a placeable template.
class WorldObjectData final : public engine::Component {
    TW_COMPONENT(WorldObjectData)

public:
    const std::shared_ptr<engine::Sprite>& ItemSprite() const { return _itemSprite; }
    const std::string& ItemName() const { return _itemName; }
    void Reflect(engine::Fields& f) override;

private:
    std::shared_ptr<engine::Sprite> _itemSprite;
    std::string _itemName;
};

} // namespace game
