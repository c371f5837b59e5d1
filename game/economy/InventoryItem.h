#pragma once

#include "engine/reflect/Fields.h"
#include "engine/render/Texture.h"
#include "game/placeable/WorldObject.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace game {

class StatMultiplier;

// One placeable item of the tower catalogue: the template it places. Its picture and name
// come from the template's WorldObjectData; the name is the item's identity in the stored
// tower choice and contains no "_". A template without a picture of its own shows the one
// `tidewell icons` rendered from its models, "sprites/items/" + name + ".png".
class InventoryItem {
public:
    static constexpr const char* RENDERED_PICTURES = "sprites/items/";

    // Where the rendered picture of an item of that name lies under assets/.
    static std::string RenderedPicturePath(const std::string& itemName);

    InventoryItem() = default;
    explicit InventoryItem(WorldObject* worldObjectPrefab) : _worldObjectPrefab(worldObjectPrefab) {}

    WorldObject* ItemWorldObject() const { return _worldObjectPrefab.Get(); }
    // The template's own picture, else its rendered one; none when it has neither (or no
    // WorldObjectData).
    std::shared_ptr<engine::Sprite> ItemSprite() const;
    // Empty when the template has no WorldObjectData.
    std::string ItemName() const;
    // The upgrade multiplier on the template; none without one.
    StatMultiplier* ItemMultiplier() const;
    // Upgrades bought for the template's multiplier ("Level" + its name in the progress);
    // 0 when none were bought or the template has no multiplier.
    int32_t UpgradeLevel() const;

    // What the tower does, in a few words, as its cards show it; authored in the catalogue.
    const std::string& Description() const { return _description; }

    void Reflect(engine::Fields& f)
    {
        f("_worldObjectPrefab", _worldObjectPrefab);
        f("_description", _description);
    }

private:
    engine::Ref<WorldObject> _worldObjectPrefab;
    std::string _description;
};

} // namespace game
