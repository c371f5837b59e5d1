/*
 * Holds the running animation and gait, and leaves for walking or idling when the squared input
 * drops below a threshold.
 */
#include "game/player/RunState.h"

#include "game/player/IKArmRun.h"
#include "game/player/IKFootRun.h"
#include "game/player/IdleState.h"
#include "game/player/WalkState.h"

#include <cmath>

namespace game {

void RunState::Start()
{
    SetTrigger("RunState");
    SetGait<IKFootRun, IKArmRun>();
}

void RunState::Stop() { ResetTrigger("RunState"); }

void RunState::UpdateLogic(float)
{
    const float s = InputSqrMagnitude();
    // The thresholds use the square, the speed its root: s = 0.25 gives 0.5.
    SetSpeed(std::sqrt(s));
    if (s < MOVE) _stateSwitcher->SwitchState<IdleState>();
    else if (s < WALK) _stateSwitcher->SwitchState<WalkState>();
}

} // namespace game
