#pragma once

#include "game/player/BaseCharacterState.h"

namespace game {

// Frozen while a tower is placed: no driving, no animation change. It has no exit of its
// own; the inventory switches the player on when the placement lets it go.
class PlacingState final : public BaseCharacterState {
public:
    using BaseCharacterState::BaseCharacterState;
    static constexpr CharacterStateKind KIND = CharacterStateKind::PLACING;

    CharacterStateKind Kind() const override { return KIND; }

    void Start() override {}
    void Stop() override {}
    void UpdateLogic(float) override {}
    void UpdatePhysics(float) override {}
};

} // namespace game
