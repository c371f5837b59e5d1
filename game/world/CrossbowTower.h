#pragma once

#include "engine/scene/GameObject.h"
#include "game/world/TurningTower.h"

namespace game {

class MobHealthHandler;

// Turns toward the closest mob, then shoots it: an arrow copy appears stuck in the mob and
// the mob is hit, if it still exists when the turn is done.
class CrossbowTower final : public TurningTower {
    TW_COMPONENT(CrossbowTower)

public:
    void Reflect(engine::Fields& f) override;
    float TurnSpeed() const override { return 16.0f; }

protected:
    void Strike(MobHealthHandler* mob, engine::Vec3 away) override;

private:
    // Copied at the mob for each shot; the template removes its copies itself (CrossbowArrow).
    engine::Ref<engine::GameObject> _arrowPrefab;
    // Its height is the arrow's height.
    engine::Ref<engine::Transform> _firstPoint;
};

} // namespace game
