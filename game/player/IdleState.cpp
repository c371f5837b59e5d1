#include "game/player/IdleState.h"

#include "game/player/WalkState.h"

namespace game {

void IdleState::Start() { SetTrigger("IdleState"); }

void IdleState::Stop() { ResetTrigger("IdleState"); }

void IdleState::UpdateLogic(float)
{
    if (InputSqrMagnitude() > MOVE) _stateSwitcher->SwitchState<WalkState>();
}

} // namespace game
