/*
 * Turns pointer presses and releases into movement callbacks and leg motion, and tracks how far
 * the player moved each frame. Pausing is noticed in the physics step, which takes over what the
 * pointer handlers leave out: a press during a pause is announced but starts no legs, and
 * FixedUpdate starts them afterwards if the drag is still held.
 */
#include "engine/scene/GameObject.h"
#include "game/player/PlayerController.h"

#include "game/services/GameConfig.h"
#include "game/player/IKController.h"
#include "game/player/InputSystem.h"
#include "game/player/PlayerParameters.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerController)

void PlayerController::Start()
{
    if (InputSystem::instance) {
        InputSystem::instance->OnPointerDown.Add(WhileAlive(*this, &PlayerController::StartMoving));
        InputSystem::instance->OnPointerUp.Add(WhileAlive(*this, &PlayerController::StopMoving));
    }
    Initialize();
    // Keeps the first delta from being measured from the origin.
    lastPosition = GetTransform().Position();
}

IKController* PlayerController::Legs() const
{
    const PlayerParameters* parameters = GetComponent<PlayerParameters>();
    return parameters ? parameters->Legs() : nullptr;
}

void PlayerController::StartMoving()
{
    OnStartMoving.Invoke();
    // A paused body stands: its legs start when the pause ends.
    IKController* legs = Legs();
    if (legs && !GameConfig::Pause()) legs->StartMoving(true);
}

void PlayerController::StopMoving()
{
    OnStopMoving.Invoke();
    ResetSpeed();
    IKController* legs = Legs();
    if (legs && legs->IsMoving()) legs->StopMoving();
}

void PlayerController::FixedUpdate()
{
    const bool paused = GameConfig::Pause();
    // Only a change of the flag matters; steps in between leave the legs alone.
    if (paused == _paused) return;
    _paused = paused;
    IKController* legs = Legs();
    if (paused) {
        // The movement steps stand still from now on: nothing else would end the motion.
        ResetSpeed();
        if (legs && legs->IsMoving()) legs->StopMoving();
    } else if (legs && InputSystem::GetPointerDrag() && !legs->IsMoving()) {
        legs->StartMoving(false);
    }
}

void PlayerController::LateUpdate()
{
    // Speed changes made during a frame last only until here.
    speedMoving = startSpeedMoving;
    speedRotation = startSpeedRotation;
    const engine::Vec3 position = GetTransform().Position();
    // Must be taken before lastPosition is overwritten.
    delta = position - lastPosition;
    lastPosition = position;
}

} // namespace game
