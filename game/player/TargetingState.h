#pragma once

#include "engine/physics/Collider.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "game/player/BaseCharacterState.h"

#include <array>

namespace game {

// Pulls the player onto the centre of the nearest free grid cell under it, then idles. Its
// start tells the inventory which cell the player is on (none when no free cell trigger
// overlaps the player). A push of the joystick switches to walking, but the pull of that
// frame still happens. The legs step along with the pull (it moves the player by up to a
// cell), and when it ends the feet step back under the body, unless the joystick has taken
// the legs over meanwhile.
class TargetingState final : public BaseCharacterState {
public:
    TargetingState(PlayerParameters* playerParameters, ICharacterStateSwitcher* stateSwitcher)
        : BaseCharacterState(playerParameters, stateSwitcher), _speedTargeting(8.0f)
    {
    }

    static constexpr CharacterStateKind KIND = CharacterStateKind::TARGETING;

    CharacterStateKind Kind() const override { return KIND; }
    bool StandsStill() const override { return true; }
    bool PullsOntoCell() const override { return true; }
    void Start() override;
    void Stop() override;
    void UpdateLogic(float delta) override;
    void UpdatePhysics(float) override {}

    engine::Transform* Target() const { return _targetTransform.Get(); }

private:
    // Within this distance of the centre the pull is done.
    static constexpr float ARRIVED = 0.1f;
    static constexpr int MAX_FOUND = 32;

    void StartLegs();
    void StopLegs();

    float _speedTargeting;
    engine::Ref<engine::Transform> _targetTransform;
    bool _legsStarted = false; // this state set the legs going
    std::array<engine::Collider*, MAX_FOUND> _found{};
};

} // namespace game
