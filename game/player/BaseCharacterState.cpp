/*
 * Shared helpers through which the concrete states read the joystick, drive the body and set
 * animator values. Each one looks up what it needs on every call and does nothing, or returns zero
 * or null, when that is absent, so a state can call them without checks of its own.
 */
#include "game/player/BaseCharacterState.h"

#include "game/player/BaseController.h"
#include "game/player/InputSystem.h"

namespace game {

float BaseCharacterState::InputSqrMagnitude()
{
    return InputSystem::instance ? InputSystem::instance->DirectionSqrMagnitude() : 0.0f;
}

void BaseCharacterState::Drive(float delta) const
{
    // Returning here leaves the body's last velocity in place. Letting go of the stick does not
    // brake it; BaseController::ResetSpeed does.
    if (!InputSystem::GetPointerDrag() || !InputSystem::instance || !_playerParameters) return;
    BaseController* controller = _playerParameters->Controller();
    if (!controller) return;
    controller->UpdateBody(InputSystem::instance->GetDirection(engine::Vec3::Right(), engine::Vec3::Forward()), delta);
}

IKController* BaseCharacterState::Legs() const { return _playerParameters ? _playerParameters->Legs() : nullptr; }

void BaseCharacterState::SetTrigger(std::string_view name) const
{
    if (engine::Animator* animator = _playerParameters ? _playerParameters->AnimController() : nullptr)
        animator->SetTrigger(name);
}

void BaseCharacterState::ResetTrigger(std::string_view name) const
{
    if (engine::Animator* animator = _playerParameters ? _playerParameters->AnimController() : nullptr)
        animator->ResetTrigger(name);
}

void BaseCharacterState::SetSpeed(float speed) const
{
    if (engine::Animator* animator = _playerParameters ? _playerParameters->AnimController() : nullptr)
        animator->SetFloat("Speed", speed);
}

} // namespace game
