/*
 * Sets up the walking trigger and gait on entry, undoes the trigger on leaving, and in between
 * chooses speed and successor from the stick.
 */
#include "game/player/WalkState.h"

#include "game/player/BaseController.h"
#include "game/player/IKArmWalk.h"
#include "game/player/IKFootWalk.h"
#include "game/player/IdleState.h"
#include "game/player/RunState.h"

#include <cmath>

namespace game {

void WalkState::Start()
{
    SetTrigger("WalkState");
    SetGait<IKFootWalk, IKArmWalk>();
}

void WalkState::Stop()
{
    if (BaseController* controller = _playerParameters ? _playerParameters->Controller() : nullptr) controller->ResetSpeed();
    ResetTrigger("WalkState");
}

void WalkState::UpdateLogic(float)
{
    const float s = InputSqrMagnitude();
    // The square root turns the squared deflection back into a length: 0.25 gives 0.5, so speed 1.
    SetSpeed(2.0f * std::sqrt(s));
    if (s > RUN) _stateSwitcher->SwitchState<RunState>();
    else if (s < MOVE) _stateSwitcher->SwitchState<IdleState>();
}

} // namespace game
