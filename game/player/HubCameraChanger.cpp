/*
 * Start finds the camera rig above the main camera and remembers its target; the player entering
 * or leaving the trigger then swaps that target, and both switches are also registered by name.
 */
#include "game/player/HubCameraChanger.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/MethodTable.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

TW_REGISTER_COMPONENT(HubCameraChanger)

void HubCameraChanger::Methods(engine::MethodTable& m)
{
    m("SetStartpos", &HubCameraChanger::SetStartpos);
    m("SetExitpos", &HubCameraChanger::SetExitpos);
}

void HubCameraChanger::Start()
{
    const engine::Camera* main = engine::Camera::Main();
    const engine::Transform* rig = main ? main->GetTransform().Parent() : nullptr;
    // With no main camera, parent or controller, cam stays null and both switches do nothing.
    cam = rig ? rig->GetGameObject().GetComponent<CameraController>() : nullptr;
    // Read once, so leaving restores this target whatever the rig followed later.
    player = cam ? cam->FollowingTarget : nullptr;
}

void HubCameraChanger::SetStartpos()
{
    if (cam) cam->SetTarget(player.Get());
}

void HubCameraChanger::SetExitpos()
{
    if (cam) cam->SetTarget(&GetTransform());
}

void HubCameraChanger::OnTriggerEnter(engine::Collider& other)
{
    if (other.GetGameObject().CompareTag(PLAYER_TAG)) SetExitpos();
}

void HubCameraChanger::OnTriggerExit(engine::Collider& other)
{
    if (other.GetGameObject().CompareTag(PLAYER_TAG)) SetStartpos();
}

} // namespace game
