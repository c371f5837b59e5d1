/*
 * Copies the pointer's screen position to the object each frame and fires animator triggers on
 * press and release.
 */
#include "game/util/HandCreative.h"

#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

TW_REGISTER_COMPONENT(HandCreative)

void HandCreative::Reflect(engine::Fields& f) { f("animator", animator); }

void HandCreative::Update()
{
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    GetTransform().SetPosition({pointer.x, pointer.y, 0.0f});
    if (animator && engine::Input::PointerPressed()) animator->SetTrigger(DOWN_TRIGGER);
    if (animator && engine::Input::PointerReleased()) animator->SetTrigger(UP_TRIGGER);
    // Deactivates the whole object, and nothing in this class switches it on again. The position
    // is still updated when no animator is assigned.
    if (engine::Input::GetKeyDown(engine::Key::A)) GetGameObject().SetActive(false);
}

} // namespace game
