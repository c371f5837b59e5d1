#pragma once

#include "engine/reflect/Fields.h"
#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"
#include "game/world/WorldObject.h"

#include <memory>
#include <string>

namespace game {

// One placeable item of the tower catalogue: the template it places. Its picture and name
// come from the template's WorldObjectData; the name is the item's identity in the stored
// tower choice and contains no "_".
class InventoryItem {
public:
    InventoryItem() = default;
    explicit InventoryItem(WorldObject* worldObjectPrefab) : _worldObjectPrefab(worldObjectPrefab) {}

    WorldObject* ItemWorldObject() const { return _worldObjectPrefab.Get(); }
    // None when the template has no WorldObjectData.
    std::shared_ptr<engine::Sprite> ItemSprite() const;
    // Empty when the template has no WorldObjectData.
    std::string ItemName() const;

    void Reflect(engine::Fields& f) { f("_worldObjectPrefab", _worldObjectPrefab); }

private:
    engine::Ref<WorldObject> _worldObjectPrefab;
};

} // namespace game
