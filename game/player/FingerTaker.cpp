/*
 * Turns pointer input into a drag of this object: Update decides at the press whether a drag
 * begins, moves the object while the pointer is held and ends the drag at release, with
 * PointerOver as the hit test at both ends.
 */
#include "game/player/FingerTaker.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/CameraConfig.h"

namespace game {

TW_REGISTER_COMPONENT(FingerTaker)

void FingerTaker::Reflect(engine::Fields& f)
{
    f("camera", camera);
    f("OnMouseD", OnMouseD);
    f("OnMouseU", OnMouseU);
}

bool FingerTaker::PointerOver() const
{
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.Origin, ray.Direction, hit, camera->FarClip, engine::Physics::DefaultRaycastLayers()))
        return false;
    // Only the nearest hit counts, so another object's collider in front blocks the grab.
    return hit.HitCollider && &hit.HitCollider->GetGameObject() == &GetGameObject();
}

void FingerTaker::FollowPointer()
{
    if (!camera || !CameraConfig::instance) return;
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    GetTransform().SetPosition(camera->ScreenToWorldPoint({pointer.x, pointer.y, CameraConfig::instance->Distance}));
}

void FingerTaker::Update()
{
    if (engine::Input::PointerPressed()) _dragging = PointerOver();
    if (!_dragging) return;
    if (engine::Input::PointerHeld()) {
        // The object moves before the event, so listeners see its new position. Without a config
        // it stays put, yet the event is still raised.
        FollowPointer();
        OnMouseD.Invoke();
    }
    if (engine::Input::PointerReleased()) {
        _dragging = false;
        if (PointerOver()) OnMouseU.Invoke();
    }
}

} // namespace game
