/*
 * Ties the stored picture and name to the keys reflection uses for them.
 */
#include "game/placeable/WorldObjectData.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(WorldObjectData)

void WorldObjectData::Reflect(engine::Fields& f)
{
    f("_itemSprite", _itemSprite);
    f("_itemName", _itemName);
}

} // namespace game
