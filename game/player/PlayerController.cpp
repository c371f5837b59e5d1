#include "game/player/PlayerController.h"

#include "game/player/InputSystem.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerController)

void PlayerController::Start()
{
    if (InputSystem::instance) {
        engine::Ref<PlayerController> self(this);
        InputSystem::instance->OnPointerDown.Add([self]() {
            if (self) self->StartMoving();
        });
        InputSystem::instance->OnPointerUp.Add([self]() {
            if (self) self->StopMoving();
        });
    }
    Initialize();
    lastPosition = GetTransform().Position();
}

void PlayerController::StartMoving() { OnStartMoving.Invoke(); }

void PlayerController::StopMoving()
{
    OnStopMoving.Invoke();
    ResetSpeed();
}

void PlayerController::LateUpdate()
{
    speedMoving = startSpeedMoving;
    speedRotation = startSpeedRotation;
    const engine::Vec3 position = GetTransform().Position();
    delta = position - lastPosition;
    lastPosition = position;
}

} // namespace game
