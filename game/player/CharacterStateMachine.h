#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/player/BaseCharacterState.h"
#include "game/player/ICharacterStateSwitcher.h"
#include "game/player/PlayerParameters.h"

#include <memory>
#include <vector>

namespace game {

// Decides every frame whether the player idles, walks, runs, is pulled onto a grid cell or
// is frozen while it places a tower, and hands the current state its frame and physics
// steps. Switched off (at death or the end of a stage), it stops all of that without
// stopping the current state.
class CharacterStateMachine final : public engine::Component, public ICharacterStateSwitcher {
    TW_COMPONENT(CharacterStateMachine)

public:
    // After every switch, once the new state has started.
    engine::CallbackList<> OnStateSwitched;

    // Idle or targeting while the machine is on: the player stands still (it may attack and
    // place towers). False once switched off, at death or the end of a stage.
    bool InIdle() const;
    bool IsTargeting() const;
    // None before the first frame.
    BaseCharacterState* CurrentState() const { return _currentState; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    void SwitchTo(CharacterStateKind kind) override;

private:
    void SwitchNow(CharacterStateKind kind);
    // Runs one update of the current state, then makes the switches it asked for.
    void RunUpdate(void (BaseCharacterState::*update)(float));

    engine::Ref<PlayerParameters> _playerParameters;
    std::vector<std::unique_ptr<BaseCharacterState>> _states;
    BaseCharacterState* _currentState = nullptr;
    // The current state's update is running: switches wait in `_requested`.
    bool _updating = false;
    std::vector<CharacterStateKind> _requested;
};

} // namespace game
