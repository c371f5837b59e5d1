/*
 * Runs the throw cycle of the player's returning weapon. A routine begun in Start calls Attempt
 * after each wait; Attempt fills the shared collider buffer, lets ChooseTarget pick from it,
 * checks the line with InSight and hands over to Throw. From there the movement system drives the
 * cycle: its arrival callbacks lead to Hit, then to Returned. The flag _inHand ties both halves
 * together: Throw clears it, Returned sets it, and no attempt goes further while it is false.
 */
#include "game/player/PlayerAttackSystem.h"

#include "engine/core/Quat.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/services/GameConfig.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/PlayerParameters.h"
#include "game/util/MovementSystem.h"
#include "game/util/PunchPool.h"
#include "game/placeable/HealthHandler.h"
#include "game/util/WhileAlive.h"

#include <limits>

namespace game {

TW_REGISTER_COMPONENT(PlayerAttackSystem)

namespace {
// The throw aims this far above the target's origin.
constexpr float AIM_ABOVE = 0.4f;
} // namespace

void PlayerAttackSystem::Reflect(engine::Fields& f)
{
    f("_boomerang", _boomerang);
    f("_attackPoints", _attackPoints);
    f("_params", _params);
    f("_boomerangSpeed", _boomerangSpeed);
    f("_cooldown", _cooldown);
    f("_attackMask", _attackMask);
    f("_rayMask", _rayMask);
}

void PlayerAttackSystem::Start()
{
    _stateMachine = GetComponent<CharacterStateMachine>();
    // Must come before the multiplier is read below.
    if (_params) _params->LoadParams();
    // The wait is computed once and stays fixed for the routine's life. A cooldown of 1 with a
    // multiplier of 1.2 gives 1 x (1 - 0.2 x 0.5) = 0.9 seconds.
    StartRoutine(Attacking(Wait(_cooldown, _params ? _params->Multiplier() : 1.0f)));
}

engine::Routine PlayerAttackSystem::Attacking(float wait)
{
    const GameProperties* properties = GameConfig::instance ? &GameConfig::instance->Properties() : nullptr;
    // Damage and range are read once, when the routine starts. Without a configuration both are 0,
    // and a radius of 0 means no target is ever chosen, since no squared distance is below 0.
    _damage = properties ? properties->AttackDamage() : 0.0f;
    const float radius = properties ? properties->AttackRange() : 0.0f;
    _inHand = true;
    while (true) {
        Attempt(radius);
        // A wait of 0 or less still lets a frame pass: an attempt every frame.
        co_await engine::Seconds{wait};
    }
}

void PlayerAttackSystem::Attempt(float radius)
{
    // The hand is tested here because ChooseTarget, InSight and Throw use it without a check of
    // their own.
    if (!_inHand || GameConfig::Pause() || !_stateMachine || !_stateMachine->InIdle() || !AttackPoint()) return;
    // The sphere is centred on the player, while ChooseTarget measures from the hand. At most
    // MAX_FOUND colliders are considered.
    const int count = engine::Physics::OverlapSphere(GetTransform().Position(), radius, _found.data(), MAX_FOUND, _attackMask);
    engine::Collider* target = ChooseTarget(count, radius);
    if (!target) return;
    const engine::Vec3 direction =
        target->GetTransform().Position() - AttackPoint()->Position() + engine::Vec3::Up() * AIM_ABOVE;
    if (InSight(*target, direction)) Throw(*target, direction);
}

engine::Collider* PlayerAttackSystem::ChooseTarget(int count, float radius) const
{
    // The first bound is twice the radius, compared with squared distances: with a radius
    // above 2, a collider in the sphere but farther than sqrt(2 x radius) from the hand is
    // never chosen. Ties keep the earlier collider.
    float best = 2.0f * radius;
    // Stays null when nothing lies within the bound. With a radius of 4.5 the bound is 9, so a
    // target must be less than 3 from the hand.
    engine::Collider* target = nullptr;
    const engine::Vec3 hand = AttackPoint()->Position();
    for (int i = 0; i < count; ++i) {
        engine::Collider* c = _found[static_cast<size_t>(i)];
        const float d = engine::Vec3::SqrDistance(c->GetTransform().Position(), hand);
        if (d < best) {
            best = d;
            target = c;
        }
    }
    return target;
}

bool PlayerAttackSystem::InSight(const engine::Collider& target, engine::Vec3 direction) const
{
    engine::RaycastHit hit;
    // The ray has no length limit, so the target itself must be the first thing it meets in the
    // ray mask. Another collider in front blocks the throw, even one on the same object.
    if (!engine::Physics::Raycast(AttackPoint()->Position(), direction, hit,
                                  std::numeric_limits<float>::infinity(), _rayMask))
        return false;
    return hit.HitCollider == &target;
}

void PlayerAttackSystem::Throw(engine::Collider& target, engine::Vec3 direction)
{
    // Tested before any state changes: a throw that cannot fly leaves the weapon in hand.
    if (!_boomerang || !MovementSystem::instance) return;
    engine::Transform& weapon = *_boomerang;
    // From the hand, wherever the weapon came back to last time (the hand has moved since).
    weapon.SetPosition(AttackPoint()->Position());
    weapon.GetGameObject().SetActive(true);
    // Detached so that the player's own movement does not carry the weapon along in flight.
    weapon.SetParent(nullptr, true);
    // Cleared before the listeners are told and before the flight starts, so both find the weapon
    // already gone.
    _inHand = false;
    if (const auto* parameters = GetComponent<PlayerParameters>()) {
        if (engine::Animator* animator = parameters->AnimController()) animator->SetTrigger("Throw");
    }
    Announce(WeaponMoment::THROWN);
    // The target may be destroyed during the flight; the reference lets Hit find that out on
    // arrival.
    engine::Ref<engine::Transform> targetRef(&target.GetTransform());
    MovementSystem::instance->MoveToWorld(weapon, target.GetTransform(), MovementSystem::Towards, _boomerangSpeed,
                                          WhileAlive(*this, [targetRef, direction](PlayerAttackSystem& attack) {
                                              attack.Hit(targetRef, direction);
                                          }),
                                          0.0f);
}

void PlayerAttackSystem::Hit(engine::Ref<engine::Transform> target, engine::Vec3 direction)
{
    if (!_boomerang) return;
    engine::Transform& weapon = *_boomerang;
    weapon.SetParent(&GetTransform(), true);
    // A target that is gone takes no damage and no hit is announced, but the weapon still flies
    // back. Otherwise _inHand would stay false and throwing would end.
    if (target) {
        // Read at the moment of impact, unlike the wait, so a multiplier changed since the start
        // counts here.
        const float multiplier = _params ? _params->Multiplier() : 1.0f;
        Announce(WeaponMoment::HIT);
        if (auto* health = target->GetComponent<HealthHandler>()) health->DoDamage(_damage * multiplier, true);
        if (PunchPool::instance) {
            if (PoolParticle* effect = PunchPool::instance->Pop()) {
                // The effect faces back along the line of the throw, as aimed when the weapon left
                // the hand.
                effect->GetTransform().SetPositionAndRotation(target->Position(), engine::Quat::LookRotation(-direction));
            }
        }
    }
    engine::Transform* hand = AttackPoint();
    // With no way to fly back, the weapon counts as caught at once, so the next attempt can throw.
    if (!hand || !MovementSystem::instance) {
        Returned();
        return;
    }
    MovementSystem::instance->MoveToWorld(weapon, *hand, MovementSystem::Towards, _boomerangSpeed,
                                          WhileAlive(*this, &PlayerAttackSystem::Returned),
                                          0.0f);
}

engine::Transform* PlayerAttackSystem::AttackPoint() const
{
    for (const engine::Ref<engine::Transform>& point : _attackPoints) {
        if (point && point->GetGameObject().ActiveInHierarchy()) return point.Get();
    }
    // No model shown (none authored active): the first hand still serves.
    return _attackPoints.empty() ? nullptr : _attackPoints.front().Get();
}

void PlayerAttackSystem::Returned()
{
    // Set before the announcement, so listeners already see the weapon in hand; the object is
    // hidden only after they have been told.
    _inHand = true;
    Announce(WeaponMoment::CAUGHT);
    if (_boomerang) _boomerang->GetGameObject().SetActive(false);
}

void PlayerAttackSystem::Announce(WeaponMoment moment)
{
    OnWeapon.Invoke(moment);
    OnAnyWeapon.Invoke(*this, moment);
}

} // namespace game
