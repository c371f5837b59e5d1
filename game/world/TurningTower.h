#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Transform.h"
#include "game/util/MovementSystem.h"
#include "game/world/CycleTower.h"

namespace game {

// A cycle tower whose head turns to face its target before it strikes (the axe and the
// crossbow). The strike is the turn's completion callback: a new turn of the same head
// replaces an unfinished one, whose strike then never happens, and destroying the tower
// kills the turn, so no strike lands afterwards.
class TurningTower : public CycleTower {
public:
    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

protected:
    // The vector from the mob's position to the tower's, normalised in 3D (zero when the two
    // are less than 0.00001 apart).
    engine::Vec3 AwayFrom(const engine::Vec3& mobPosition) const;
    // Turns the head, in its local space, to look horizontally along -away at `speed`
    // (see MovementSystem::RotateToLocal), then calls `strike`. Without a head the strike
    // comes at once.
    void Turn(const engine::Vec3& away, float speed, MovementSystem::Callback strike);

    engine::Ref<engine::Transform> _rotationBody;
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
