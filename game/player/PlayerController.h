#pragma once

#include "engine/core/CallbackList.h"
#include "game/player/BaseController.h"

namespace game {

class IKController;

// The player's movement controller: joystick press and release, and the speed reset and
// displacement bookkeeping after every frame. The press and release also start and stop the
// model's procedural legs. When the game pauses, the body stops where it is (its horizontal
// motion ends and the legs settle); when a pause ends under a held joystick, the legs go on.
class PlayerController final : public BaseController {
    TW_COMPONENT(PlayerController)

public:
    engine::CallbackList<> OnStartMoving;
    engine::CallbackList<> OnStopMoving;

    void StartMoving();
    void StopMoving();
    const engine::Vec3& GetDelta() const { return delta; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    IKController* Legs() const;

    engine::Vec3 delta;
    engine::Vec3 lastPosition;
    bool _paused = false; // the pause flag as the last physics step saw it
};

} // namespace game
