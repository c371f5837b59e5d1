/*
 * Makes the essential act as a tower that zaps the closest mob once per cool-down, while its
 * trigger volume clears its surroundings. Towers that enter are destroyed silently, and a player
 * inside is teleported to a free place beside it. The push-out runs from the stay callback, so it
 * is tried again while the player remains inside.
 */
#include "game/world/EssentialObject.h"

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/services/Progress.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/IdleState.h"
#include "game/util/MovementSystem.h"

namespace game {

TW_REGISTER_COMPONENT(EssentialObject)

namespace {
constexpr float FIRST_LEVEL_DURABILITY = 3.0f;
constexpr float DESTROYING_SPEED = 1.0f;
constexpr engine::Vec3 CANDIDATE_OFFSETS[EssentialObject::CANDIDATES] = {
    {0.0f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.0f}, {0.0f, 0.1f, -1.0f}, {-1.0f, 0.1f, 0.0f}};
} // namespace

void EssentialObject::Reflect(engine::Fields& f)
{
    CycleTower::Reflect(f);
    f("_teslaLinePrefab", _teslaLinePrefab);
    f("_firstPoint", _firstPoint);
    f("_teleportMask", _teleportMask);
    f("_trigger", _trigger);
}

void EssentialObject::Start()
{
    // On the first level (index 0) an authored durability of 100 becomes 300, before the base
    // start loads the upgrades.
    if (Progress::CurrentLevel() == 0) _durability *= FIRST_LEVEL_DURABILITY;
    SetDestroyingSpeed(DESTROYING_SPEED);
    CycleTower::Start(); // the zap timer, then the upgrade multiplier
}

void EssentialObject::Attack()
{
    MobHealthHandler* mob = GetClosestMob();
    // The base class restarts the timer anyway, so a zap without a mob costs a whole cool-down.
    if (!mob) return;
    mob->DoDamage(_damage, true);
    if (!_teslaLinePrefab) return;
    // The line flies to where the mob is now; it destroys itself when it arrives.
    const engine::Vec3 start = (_firstPoint ? *_firstPoint : GetTransform()).Position();
    engine::Instantiate(*_teslaLinePrefab).Initialize(start, mob->GetTransform().Position(), true);
}

void EssentialObject::OnTriggerEnter(engine::Collider& other)
{
    // Its own colliders are one body with the volume and never reach it.
    if (auto* tower = other.GetGameObject().GetComponent<TowerBase>()) tower->SilentDestroy();
}

void EssentialObject::OnTriggerStay(engine::Collider& other)
{
    // The player is the body that carries the player's state machine.
    if (auto* player = other.GetGameObject().GetComponent<CharacterStateMachine>()) PushOut(*player);
}

// Tests the four places one unit away along the world axes and packs the free ones at the front of
// `out`. If only the second and fourth are free, they land in entries 0 and 1 and the result is 2;
// the entries after that are not set.
int EssentialObject::FreeCandidates(engine::Vec3 (&out)[CANDIDATES]) const
{
    const engine::Vec3 position = GetTransform().Position();
    int count = 0;
    for (const engine::Vec3& offset : CANDIDATE_OFFSETS) {
        const engine::Vec3 point = position + offset;
        if (!engine::Physics::CheckSphere(point, CANDIDATE_CLEARANCE, _teleportMask)) out[count++] = point;
    }
    return count;
}

void EssentialObject::PushOut(CharacterStateMachine& player) const
{
    engine::Vec3 free[CANDIDATES];
    const int count = FreeCandidates(free);
    if (count == 0) return; // boxed in: try again next step
    engine::Transform& body = player.GetTransform();
    // Picks among the first `count` entries, the only ones filled.
    body.SetPosition(free[engine::Random::Global().Range(0, count)]);
    // Without this the speed that carried the player in would continue from the new place.
    if (auto* rigidbody = player.GetComponent<engine::Rigidbody>()) rigidbody->SetVelocity(engine::Vec3::Zero());
    player.SwitchState<IdleState>();
    // A position task still running on the body would move it away from the chosen place.
    if (MovementSystem::instance) MovementSystem::instance->KillPositionTask(body);
}

void EssentialObject::OnDestroy()
{
    // `EssentialController` moves this transform through a position task, which must not outlive
    // it.
    if (MovementSystem::instance) MovementSystem::instance->KillPositionTask(GetTransform());
}

} // namespace game
