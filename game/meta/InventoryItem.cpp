/*
 * Looks up the template's WorldObjectData anew at each call; an item without a template gives the
 * same empty results as a template without that data.
 */
#include "game/meta/InventoryItem.h"

#include "game/world/WorldObjectData.h"

namespace game {

std::shared_ptr<engine::Sprite> InventoryItem::ItemSprite() const
{
    const WorldObjectData* data = _worldObjectPrefab ? _worldObjectPrefab->GetComponent<WorldObjectData>() : nullptr;
    return data ? data->ItemSprite() : nullptr;
}

std::string InventoryItem::ItemName() const
{
    const WorldObjectData* data = _worldObjectPrefab ? _worldObjectPrefab->GetComponent<WorldObjectData>() : nullptr;
    return data ? data->ItemName() : std::string();
}

} // namespace game
