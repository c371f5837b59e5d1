/*
 * Picks where a foot lands and sends it there in two chained moves. A derived gait calls
 * ChooseLanding first and, only when that returns true, hands the point to AnimateStep, which
 * gives the motion to MovementSystem and returns at once. Initialize has to set the body before,
 * or no landing is found.
 */
#include "game/player/IKFootBase.h"

#include "engine/core/Random.h"
#include "game/util/MovementSystem.h"

namespace game {

TW_REGISTER_COMPONENT(IKFootBase)

using engine::Vec3;

namespace {
// Snap distances of the two legs of the arc (metres, on top of one frame's way).
constexpr float RISE_THRESHOLD = 0.05f;
constexpr float LAND_THRESHOLD = 0.1f;
} // namespace

void IKFootBase::Reflect(engine::Fields& f)
{
    f("_stepHeight", _stepHeight);
    f("_stepSpeed", _stepSpeed);
    f("_radiusStep", _radiusStep);
    f("_height", _height);
    f("_mask", _mask);
}

void IKFootBase::Initialize(engine::Transform& main) { _transform = &main; }

bool IKFootBase::Step(engine::Transform&, const std::vector<Vec3>&, Vec3) { return true; }

bool IKFootBase::ChooseLanding(const std::vector<Vec3>& hits, Vec3 direction, Vec3& landing)
{
    if (!_transform) return false;
    const Vec3 target = _transform->Position() + direction * _radiusStep;
    _candidates.clear();
    for (const Vec3& hit : hits) {
        const float dx = hit.x - target.x;
        const float dz = hit.z - target.z;
        // Squares are compared, which saves a root: 0.03 off in x and 0.04 in z gives 0.0025,
        // below 0.0036, so the point counts.
        if (dx * dx + dz * dz < LANDING_TOLERANCE * LANDING_TOLERANCE) _candidates.push_back(hit);
    }
    if (_candidates.empty()) return false;
    const int32_t count = static_cast<int32_t>(_candidates.size());
    landing = _candidates[static_cast<size_t>(engine::Random::Global().Range(0, count))];
    return true;
}

void IKFootBase::AnimateStep(float speed, engine::Transform& foot, Vec3 targetPosition) const
{
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    const Vec3 mid = (foot.Position() + targetPosition) * 0.5f + Vec3::Up() * _stepHeight;
    // Has to come before the new move, which it would otherwise cancel.
    movement->KillPositionTask(foot);
    // The second leg starts after this call has returned, so the callback holds a Ref and copies
    // instead of the parameters.
    engine::Ref<engine::Transform> footRef(&foot);
    movement->MoveToWorld(
        foot, mid, MovementSystem::Lerp, speed,
        [footRef, targetPosition, speed]() {
            if (footRef && MovementSystem::instance)
                MovementSystem::instance->MoveToWorld(*footRef, targetPosition, MovementSystem::Lerp, speed, {},
                                                      LAND_THRESHOLD);
        },
        RISE_THRESHOLD);
}

} // namespace game
