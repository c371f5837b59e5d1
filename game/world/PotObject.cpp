/*
 * Breaks a pot into a bonus and keeps the grid cell below it in step. Start launches a delayed
 * routine that marks the cell busy. DestroyPot looks for free spots, sets the destroyed flag,
 * frees the cell, and hands the spots to Drop once the shrinking ends. The flag ties the two paths
 * together: it stops a second break and keeps the delayed routine from marking a cell already
 * freed.
 */
#include "game/world/PotObject.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/services/GameEvents.h"
#include "game/map/MapGroundObject.h"
#include "game/util/MobDeathsPool.h"
#include "game/util/MovementSystem.h"
#include "game/world/BonusObject.h"
#include "game/util/WhileAlive.h"

#include <cmath>
#include <limits>

namespace game {

TW_REGISTER_COMPONENT(PotObject)

namespace {
constexpr float OCCUPY_DELAY = 1.0f;
constexpr float SPOT_ANGLE_STEP = 40.0f; // degrees: nine spots round the ring
constexpr float SPOT_RADIUS = 1.0f;
constexpr float SPOT_LIFT = 0.1f;
constexpr float SPOT_CLEARANCE = 0.3f;
constexpr float DROP_BELOW_SPOT = 0.5f;
constexpr float SHRINK_SPEED = 50.0f;
// The grid's cells: blocked boxes and walkable triggers. Only they carry the occupancy flag,
// so the ray looks for nothing else (and cannot stop at the pot's own collider).
constexpr int BLOCKED_LAYER = 8;
constexpr int WALKABLE_LAYER = 9;
constexpr engine::LayerMask CELL_LAYERS{(1u << BLOCKED_LAYER) | (1u << WALKABLE_LAYER)};
constexpr const char* PLAYER_TAG = "Player";
} // namespace

void PotObject::Reflect(engine::Fields& f)
{
    f("_bonuses", _bonuses);
    f("_mask", _mask);
}

void PotObject::Start() { StartRoutine(Occupying()); }

engine::Routine PotObject::Occupying()
{
    co_await engine::Seconds{OCCUPY_DELAY};
    // A pot that broke within its first second has freed its cell already.
    if (_destroyed) co_return;
    engine::Collider* collider = nullptr;
    if (MapGroundObject* cell = CellBelow(collider)) cell->SetBusy(true);
}

void PotObject::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.OtherCollider && collision.OtherObject().CompareTag(PLAYER_TAG)) DestroyPot();
}

// A returned cell comes with a non-null `collider`. The reverse does not hold: the ray may hit a
// collider that has no MapGroundObject, and then the result is null.
MapGroundObject* PotObject::CellBelow(engine::Collider*& collider) const
{
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(GetTransform().Position(), -engine::Vec3::Up(), hit,
                                  std::numeric_limits<float>::infinity(), CELL_LAYERS))
        return nullptr;
    collider = hit.HitCollider;
    return collider ? collider->GetComponent<MapGroundObject>() : nullptr;
}

int PotObject::FindFreeSpots(Spots& spots) const
{
    const engine::Vec3 centre = GetTransform().Position();
    int count = 0;
    for (int i = 0; i < SPOT_COUNT; ++i) {
        // For i = 2 the angle is 80 degrees, so the spot lies about 0.17 forward and 0.98 to the
        // right of the pot.
        const float angle = static_cast<float>(i) * SPOT_ANGLE_STEP * engine::DEG2RAD;
        const engine::Vec3 spot = centre + engine::Vec3::Forward() * (std::cos(angle) * SPOT_RADIUS) +
                                  engine::Vec3::Right() * (std::sin(angle) * SPOT_RADIUS) +
                                  engine::Vec3::Up() * SPOT_LIFT;
        // Free spots are packed to the front, so only the first `count` entries are meaningful.
        // The test sphere is centred 0.1 above the pot's position with radius 0.3, so it reaches
        // 0.2 below that position.
        if (!engine::Physics::CheckSphere(spot, SPOT_CLEARANCE, _mask)) spots[static_cast<size_t>(count++)] = spot;
    }
    return count;
}

void PotObject::DestroyPot()
{
    if (_destroyed) return;
    Spots spots{};
    const int count = FindFreeSpots(spots);
    if (count == 0) return; // nowhere to drop the bonus: the pot stays as it is
    // Set before the shrinking starts, since hits and touches can still arrive while the pot
    // shrinks and would otherwise drop a second bonus.
    _destroyed = true;
    ReleaseCell();
    // With nothing to animate the shrinking, the pot drops its bonus and goes at once.
    if (!MovementSystem::instance) {
        Drop(spots, count);
        return;
    }
    // The spots are captured by value because the local array is gone when the shrinking ends.
    // They are not tested again then.
    MovementSystem::instance->ScaleTo(GetTransform(), engine::Vec3::Zero(), SHRINK_SPEED,
                                      WhileAlive(*this, [spots, count](PotObject& pot) { pot.Drop(spots, count); }));
}

void PotObject::ReleaseCell()
{
    engine::Collider* collider = nullptr;
    MapGroundObject* cell = CellBelow(collider);
    if (!cell) return;
    // Free ground again, whatever the cell was: a trigger on the walkable cells' layer.
    cell->SetBusy(false);
    collider->SetTrigger(true);
    cell->GetGameObject().SetLayer(WALKABLE_LAYER);
}

// Needs `count` above zero, which DestroyPot ensures; the random spot index is drawn from 0 to
// count - 1.
void PotObject::Drop(const Spots& spots, int count)
{
    if (!_bonuses.empty()) {
        const auto which = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(_bonuses.size())));
        // An empty entry in the list yields no bonus and no event, but the puff and the removal
        // below still happen.
        if (const BonusObject* bonus = _bonuses[which].Get()) {
            const auto spot = static_cast<size_t>(engine::Random::Global().Range(0, count));
            // The spot was lifted by 0.1, so lowering it by 0.5 places the bonus 0.4 below the
            // pot's own position.
            engine::Instantiate(bonus->GetGameObject(), spots[spot] - engine::Vec3::Up() * DROP_BELOW_SPOT,
                                engine::Quat::Identity());
            GameEvents::PotBroken(bonus->GetGameObject().Name());
        }
    }
    if (MobDeathsPool::instance) {
        if (PoolParticle* effect = MobDeathsPool::instance->Pop()) effect->GetTransform().SetPosition(GetTransform().Position());
    }
    engine::Destroy(GetGameObject());
}

} // namespace game
