/*
 * Hands its removal to the engine's delayed Destroy at start, so it needs no countdown of its own.
 */
#include "game/world/CrossbowArrow.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"

namespace game {

TW_REGISTER_COMPONENT(CrossbowArrow)

void CrossbowArrow::Reflect(engine::Fields& f) { f("_lifeTime", _lifeTime).Min(0); }

void CrossbowArrow::Start() { engine::Destroy(GetGameObject(), _lifeTime); }

} // namespace game
