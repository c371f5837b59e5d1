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

void CharacterStateMachine::SwitchTo(CharacterStateKind kind)
{
    if (_updating) _requested.push_back(kind);
    else SwitchNow(kind);
}

void CharacterStateMachine::SwitchNow(CharacterStateKind kind)
{
    BaseCharacterState* next = nullptr;
    for (const auto& state : _states) {
        if (state->Kind() == kind) {
            next = state.get();
            break;
        }
    }
    // Before the set-up there is nothing to switch to.
    if (!next) return;
    if (_currentState) _currentState->Stop();
    _currentState = next;
    _currentState->Start();
    OnStateSwitched.Invoke();
}

void CharacterStateMachine::RunUpdate(void (BaseCharacterState::*update)(float))
{
    if (!_currentState) return;
    _updating = true;
    (_currentState->*update)(engine::Time::DeltaTime());
    _updating = false;
    // Outside the update a switch is made at once, so none joins the list while it is walked.
    for (const CharacterStateKind kind : _requested) SwitchNow(kind);
    _requested.clear();
}

bool CharacterStateMachine::InIdle() const
{
    // Switched off (the player is dead or the stage is over), the player stands still no
    // longer in the sense that counts: it neither attacks nor places, whatever state it was
    // left in.
    if (!IsActiveAndEnabled()) return false;
    return _currentState && _currentState->StandsStill();
}

bool CharacterStateMachine::IsTargeting() const { return _currentState && _currentState->PullsOntoCell(); }

void CharacterStateMachine::Update() { RunUpdate(&BaseCharacterState::UpdateLogic); }

void CharacterStateMachine::FixedUpdate() { RunUpdate(&BaseCharacterState::UpdatePhysics); }

} // namespace game
