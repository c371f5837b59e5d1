#pragma once

#include "game/player/BaseCharacterState.h"

namespace game {

// Walking along the joystick, with the legs' walking gait and arm swing; a strong push turns
// it into a run, letting go into idle.
class WalkState final : public BaseCharacterState {
public:
    using BaseCharacterState::BaseCharacterState;
    static constexpr CharacterStateKind KIND = CharacterStateKind::WALK;

    CharacterStateKind Kind() const override { return KIND; }

    void Start() override;
    // Stops the body's horizontal motion.
    void Stop() override;
    void UpdateLogic(float delta) override;
    void UpdatePhysics(float delta) override { Drive(delta); }
};

} // namespace game
