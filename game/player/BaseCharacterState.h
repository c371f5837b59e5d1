#pragma once

#include "engine/core/Vec3.h"
#include "engine/object/Ref.h"
#include "game/player/ICharacterStateSwitcher.h"
#include "game/player/IKController.h"
#include "game/player/PlayerParameters.h"

#include <string_view>

namespace game {

// One state of the player's state machine. The states only choose animations and whether
// the body is driven by the joystick; the machine calls them.
class BaseCharacterState {
public:
    BaseCharacterState(PlayerParameters* playerParameters, ICharacterStateSwitcher* stateSwitcher)
        : _playerParameters(playerParameters), _stateSwitcher(stateSwitcher)
    {
    }
    virtual ~BaseCharacterState() = default;

    virtual CharacterStateKind Kind() const = 0;
    // The player stands still: it may attack and start placing a tower.
    virtual bool StandsStill() const { return false; }
    // The player is being pulled onto a grid cell to place a tower there.
    virtual bool PullsOntoCell() const { return false; }

    // The state becomes current.
    virtual void Start() = 0;
    // The state stops being current.
    virtual void Stop() = 0;
    // Every frame, with the frame time in seconds.
    virtual void UpdateLogic(float delta) = 0;
    // Every physics step, with the step length in seconds.
    virtual void UpdatePhysics(float delta) = 0;

protected:
    // Squared deflections: above MOVE the player moves, above RUN a walk becomes a run, below
    // WALK a run becomes a walk again. The gap keeps the state from flickering at the border.
    static constexpr float MOVE = 0.01f;
    static constexpr float RUN = 0.31f;
    static constexpr float WALK = 0.3f;

    // The squared joystick deflection (normally 0 to 1; 0 without an input).
    static float InputSqrMagnitude();
    // One movement step along the joystick, only while it is held.
    void Drive(float delta) const;
    void SetTrigger(std::string_view name) const;
    void ResetTrigger(std::string_view name) const;
    void SetSpeed(float speed) const;
    // The model's procedural legs; none for a model without them.
    IKController* Legs() const;
    // Chooses the legs' gait and arm style.
    template <class Foot, class Arm>
    void SetGait() const
    {
        if (IKController* legs = Legs()) {
            legs->SetMovingType<Foot>();
            legs->SetArmType<Arm>();
        }
    }

    engine::Ref<PlayerParameters> _playerParameters;
    // The machine that owns this state, and so outlives it.
    ICharacterStateSwitcher* _stateSwitcher;
};

} // namespace game
