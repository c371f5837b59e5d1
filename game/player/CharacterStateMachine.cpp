#include "game/player/CharacterStateMachine.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "game/player/IdleState.h"
#include "game/player/PlacingState.h"
#include "game/player/RunState.h"
#include "game/player/TargetingState.h"
#include "game/player/WalkState.h"

namespace game {

TW_REGISTER_COMPONENT(CharacterStateMachine)

void CharacterStateMachine::Reflect(engine::Fields& f) { f("_playerParameters", _playerParameters); }

void CharacterStateMachine::Start()
{
    PlayerParameters* parameters = _playerParameters.Get();
    _states.clear();
    _states.push_back(std::make_unique<IdleState>(parameters, this));
    _states.push_back(std::make_unique<WalkState>(parameters, this));
    _states.push_back(std::make_unique<RunState>(parameters, this));
    _states.push_back(std::make_unique<TargetingState>(parameters, this));
    _states.push_back(std::make_unique<PlacingState>(parameters, this));
    SwitchState<IdleState>();
}

void CharacterStateMachine::SwitchTo(StateTest test)
{
    BaseCharacterState* next = nullptr;
    for (const auto& state : _states) {
        if (test(*state)) {
            next = state.get();
            break;
        }
    }
    // Before the set-up there is nothing to switch to.
    if (!next) return;
    if (_currentState) _currentState->Stop();
    _currentState = next;
    _currentState->Start();
}

bool CharacterStateMachine::InIdle() const
{
    // Switched off (the player is dead or the stage is over), the player stands still no
    // longer in the sense that counts: it neither attacks nor places, whatever state it was
    // left in.
    if (!IsActiveAndEnabled()) return false;
    return dynamic_cast<const IdleState*>(_currentState) || dynamic_cast<const TargetingState*>(_currentState);
}

bool CharacterStateMachine::IsTargeting() const { return dynamic_cast<const TargetingState*>(_currentState) != nullptr; }

void CharacterStateMachine::Update()
{
    if (_currentState) _currentState->UpdateLogic(engine::Time::DeltaTime());
}

void CharacterStateMachine::FixedUpdate()
{
    if (_currentState) _currentState->UpdatePhysics(engine::Time::DeltaTime());
}

} // namespace game
