/*
 * Exposes a mob kind's name and picture as reflected fields.
 */
#include "game/mobs/MobData.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(MobData)

void MobData::Reflect(engine::Fields& f)
{
    f("Name", Name);
    f("Image", Image);
}

} // namespace game
