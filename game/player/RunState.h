#pragma once

#include "game/player/BaseCharacterState.h"

namespace game {

// Running along the joystick, with the legs' running gait and arm swing; easing off turns it
// back into a walk, letting go into idle.
// Leaving it does not stop the body: letting go of the joystick does that.
class RunState final : public BaseCharacterState {
public:
    using BaseCharacterState::BaseCharacterState;
    static constexpr CharacterStateKind KIND = CharacterStateKind::RUN;

    CharacterStateKind Kind() const override { return KIND; }

    void Start() override;
    void Stop() override;
    void UpdateLogic(float delta) override;
    void UpdatePhysics(float delta) override { Drive(delta); }
};

} // namespace game
