#include "game/util/CPUBillboard.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace game {

TW_REGISTER_COMPONENT(CPUBillboard)

void CPUBillboard::Reflect(engine::Fields& f) { f("_offset", _offset); }

void CPUBillboard::LateUpdate()
{
    // Finding the main camera walks the scene; the one found stays main while it is on.
    if (!_camera || !_camera->IsActiveAndEnabled()) _camera = engine::Camera::Main();
    const engine::Camera* main = _camera.Get();
    if (!main) return;
    engine::Transform& own = GetTransform();
    const engine::Quat look = engine::Quat::LookRotation(own.Position() - main->GetTransform().Position());
    const float tilt = look.EulerAngles().x;
    own.SetRotation(engine::Quat::Euler(tilt + _offset.x, _offset.y, _offset.z + 180.0f));
}

} // namespace game
