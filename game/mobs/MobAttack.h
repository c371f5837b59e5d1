#pragma once

#include "engine/core/Vec3.h"

namespace game {

// A stunned or nearly stopped mob still goes through its attack motions but deals no damage.
constexpr float MIN_ATTACK_SPEED = 0.1f;

// Shows a hit spark from the punch pool at a point, when the pool has one to give.
void ShowPunch(const engine::Vec3& position);

} // namespace game
