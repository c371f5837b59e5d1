#include "game/meta/InventoryItem.h"

#include "engine/platform/SettingsStore.h"
#include "game/flow/Progress.h"
#include "game/meta/StatMultiplier.h"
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

StatMultiplier* InventoryItem::ItemMultiplier() const
{
    return _worldObjectPrefab ? _worldObjectPrefab->GetComponent<StatMultiplier>() : nullptr;
}

int32_t InventoryItem::UpgradeLevel() const
{
    const StatMultiplier* multiplier = ItemMultiplier();
    if (!multiplier || !engine::SettingsStore::HasInstance()) return 0;
    return engine::SettingsStore::Instance().GetInt(Progress::LevelKey(multiplier->GetTypeName()), 0);
}

} // namespace game
