#pragma once

#include "engine/core/CallbackList.h"
#include "game/player/BaseController.h"

namespace game {

// The player's movement controller: joystick press and release, and the speed reset and
// displacement bookkeeping after every frame.
class PlayerController final : public BaseController {
    TW_COMPONENT(PlayerController)

public:
    engine::CallbackList<> OnStartMoving;
    engine::CallbackList<> OnStopMoving;

    void StartMoving();
    void StopMoving();
    const engine::Vec3& GetDelta() const { return delta; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec3 delta;
    engine::Vec3 lastPosition;
};

} // namespace game
