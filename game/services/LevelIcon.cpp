/*
 * Binds the picture and the offset, holding the offset within MAX_OFFSET in both directions.
 */
#include "game/services/LevelIcon.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(LevelIcon)

void LevelIcon::Reflect(engine::Fields& f)
{
    f("LevelSprite", LevelSprite);
    f("Offset", Offset).Range(-MAX_OFFSET, MAX_OFFSET);
}

} // namespace game
