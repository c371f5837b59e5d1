#include "game/util/CPUBillboard.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace game {

TW_REGISTER_COMPONENT(CPUBillboard)

void CPUBillboard::Reflect(engine::Fields& f) { f("_offset", _offset); }

void CPUBillboard::LateUpdate()
{
    // Asked every frame (the lookup is cheap), so a change of main camera is followed at once.
    const engine::Camera* main = engine::Camera::Main();
    if (!main) return;
    engine::Transform& own = GetTransform();
    const engine::Quat look = engine::Quat::LookRotation(own.Position() - main->GetTransform().Position());
    const float tilt = look.EulerAngles().x;
    own.SetRotation(engine::Quat::Euler(tilt + _offset.x, _offset.y, _offset.z + 180.0f));
}

} // namespace game
