#include "game/world/CrossbowArrow.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"

namespace game {

TW_REGISTER_COMPONENT(CrossbowArrow)

void CrossbowArrow::Reflect(engine::Fields& f) { f("_lifeTime", _lifeTime); }

void CrossbowArrow::Start() { engine::Destroy(GetGameObject(), _lifeTime); }

} // namespace game
