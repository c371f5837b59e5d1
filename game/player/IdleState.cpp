#include "game/player/IdleState.h"

#include "game/player/IKArmWalk.h"
#include "game/player/IKFootWalk.h"
#include "game/player/WalkState.h"

namespace game {

void IdleState::Start()
{
    SetTrigger("IdleState");
    // The joystick's press starts the legs before the walk state's first update: a walk
    // from standing starts with a walking step.
    SetGait<IKFootWalk, IKArmWalk>();
}

void IdleState::Stop() { ResetTrigger("IdleState"); }

void IdleState::UpdateLogic(float)
{
    if (InputSqrMagnitude() > MOVE) _stateSwitcher->SwitchState<WalkState>();
}

} // namespace game
