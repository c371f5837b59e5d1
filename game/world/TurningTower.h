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
// kills the turn, so no strike lands afterwards. Its authored cool-down must therefore be
// longer than its longest turn, or every attack replaces the last one's turn and nothing is
// ever struck (the 0.3 s default is shorter than either kind's turn).
class TurningTower : public CycleTower {
public:
    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;
    // The head's turning speed (see MovementSystem::RotateToLocal).
    virtual float TurnSpeed() const = 0;

protected:
    // Turns toward the closest mob in range, if any, then strikes.
    void Attack() final;
    // The end of the turn. `mob` is the mob turned to, null when it was destroyed meanwhile;
    // `away` the vector from it to the tower when the turn began, normalised in 3D (zero when
    // the two were less than 0.00001 apart).
    virtual void Strike(MobHealthHandler* mob, engine::Vec3 away) = 0;

    engine::Ref<engine::Transform> _rotationBody;
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
