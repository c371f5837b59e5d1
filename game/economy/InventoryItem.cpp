/*
 * Looks components up on the item's template at each call: WorldObjectData for the name and
 * picture, StatMultiplier for the upgrade count. A missing template or component gives an empty,
 * null or zero result instead of an error. The picture set on the data comes first, and a file
 * named after the item is looked for only when there is none.
 */
#include "game/economy/InventoryItem.h"

#include "game/services/Progress.h"
#include "game/economy/StatMultiplier.h"
#include "game/placeable/WorldObjectData.h"
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace game {

namespace {

// Names that make a plain file name: letters, digits, spaces and dashes.
bool PlainName(const std::string& name)
{
    // The cast is needed because std::isalnum is undefined for negative values, which bytes above
    // 127 become where char is signed. Dots and slashes fail the test, so the name cannot change
    // the folder or extension of the path built from it.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-';
    });
}

std::shared_ptr<engine::Sprite> RenderedPicture(const std::string& itemName)
{
    if (!PlainName(itemName)) return nullptr;
    try {
        engine::AssetDatabase& assets = engine::Runtime::Instance().Assets();
        const std::string path = InventoryItem::RenderedPicturePath(itemName);
        // Testing for the file first makes an item without a rendered picture an ordinary null
        // result, and Load is not asked for a path that has no file.
        if (!std::filesystem::is_regular_file(assets.Root() / path)) return nullptr;
        return assets.Load<engine::Sprite>(path);
    } catch (const std::logic_error&) {
        return nullptr; // no runtime: nothing is drawn anyway
    }
}

} // namespace

std::string InventoryItem::RenderedPicturePath(const std::string& itemName)
{
    return RENDERED_PICTURES + itemName + ".png";
}

std::shared_ptr<engine::Sprite> InventoryItem::ItemSprite() const
{
    const WorldObjectData* data = _worldObjectPrefab ? _worldObjectPrefab->GetComponent<WorldObjectData>() : nullptr;
    if (!data) return nullptr;
    return data->ItemSprite() ? data->ItemSprite() : RenderedPicture(data->ItemName());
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
    if (!multiplier || !engine::Runtime::Instance().HasStore()) return 0;
    // GetTypeName is virtual, so a tower's multiplier supplies a name with its specific key in it
    // and each kind counts its upgrades separately.
    return engine::Runtime::Instance().Store().GetInt(Progress::LevelKey(multiplier->GetTypeName()), 0);
}

} // namespace game
