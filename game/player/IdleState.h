#pragma once

#include "game/player/BaseCharacterState.h"

namespace game {

// Standing still; a push of the joystick starts a walk. The legs are set to walk, so the
// first step after a press is a walking one.
class IdleState final : public BaseCharacterState {
public:
    using BaseCharacterState::BaseCharacterState;
    static constexpr CharacterStateKind KIND = CharacterStateKind::IDLE;

    CharacterStateKind Kind() const override { return KIND; }
    bool StandsStill() const override { return true; }

    void Start() override;
    void Stop() override;
    void UpdateLogic(float delta) override;
    void UpdatePhysics(float) override {}
};

} // namespace game
