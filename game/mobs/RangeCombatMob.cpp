/*
 * Alternates between walking and shooting, deciding once per cool-down. Setting _targetAnnoyance
 * makes MoveOnPath return early, and clearing it lets the walk go on. A move under way is not
 * cancelled here, so the mob still finishes its way to the next cell.
 */
#include "game/mobs/RangeCombatMob.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobAttack.h"
#include "game/placeable/HealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(RangeCombatMob)

void RangeCombatMob::Reflect(engine::Fields& f)
{
    MobBase::Reflect(f);
    f("_coolDown", _coolDown).Min(0);
    f("_bulletSpeed", _bulletSpeed).Min(0);
    f("_bulletSpawnPoint", _bulletSpawnPoint);
    f("_bulletPrefab", _bulletPrefab);
}

// Needs _bulletSpawnPoint, which the caller checks first. The ray runs level at muzzle height
// towards the target, and the first collider hit must belong to the target's own object, so
// anything in between blocks the shot.
bool RangeCombatMob::ClearLine(const HealthHandler& target) const
{
    const engine::Vec3 muzzle = _bulletSpawnPoint->Position();
    const engine::Vec3 d = (muzzle - target.GetTransform().Position()).Normalized();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(muzzle, {-d.x, 0.0f, -d.z}, hit, std::numeric_limits<float>::infinity(),
                                  engine::Physics::DefaultRaycastLayers()))
        return false;
    return hit.HitCollider->GetComponent<HealthHandler>() == &target;
}

void RangeCombatMob::UpdateBehaviour(float delta)
{
    MoveOnPath();
    _currentCoolDown -= delta;
    if (_currentCoolDown > 0.0f) return;
    HealthHandler* target = GetAnnoyance();
    if (!target) {
        _targetAnnoyance = nullptr;
    } else if (_bulletSpawnPoint && ClearLine(*target)) {
        if (Speed() > MIN_ATTACK_SPEED && _bulletPrefab) {
            const engine::Vec3 muzzle = _bulletSpawnPoint->Position();
            // Aims 1 above the target's origin: from a muzzle at (0, 1, 0) to a target at (0, 0,
            // 5) the shot flies level.
            const engine::Vec3 aim = (target->GetTransform().Position() + engine::Vec3{0.0f, 1.0f, 0.0f} - muzzle).Normalized();
            Bullet& bullet = engine::Instantiate(*_bulletPrefab, muzzle, engine::Quat::Identity());
            bullet.Initialize(_bulletSpeed, _damage, aim);
            OnAnyAttack.Invoke(*this);
        }
        // Engaged: it stops re-planning and faces its target.
        _targetAnnoyance = &target->GetTransform();
        if (_animator) _animator->SetTrigger("Throw");
    } else {
        _targetAnnoyance = nullptr;
    }
    if (_animator) _animator->SetBool("Moving", !target && Speed() > MIN_ATTACK_SPEED);
    // Restarted even when nothing was found, so a new target may go unnoticed for up to one
    // cool-down.
    _currentCoolDown = _coolDown;
}

} // namespace game
