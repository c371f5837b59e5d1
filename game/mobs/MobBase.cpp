/*
 * Carries a mob from its start to its death. Each physics step turns the body and then calls the
 * kind's UpdateBehaviour, which may call MoveOnPath to plan a walk; a finished walk calls Arrived,
 * which plans the next cell at once. _targetAnnoyance switches between the two modes: while it is
 * set, neither of them starts a walk and the mob faces the target instead of its way. Damage comes
 * in through DecreaseHealth, which ends in Die.
 */
#include "game/mobs/MobBase.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/util/MobDeathsPool.h"
#include "game/util/MovementSystem.h"
#include "game/placeable/HealthHandler.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(MobBase)

namespace {
constexpr float REPLAN_SECONDS = 0.5f;
// Start divides the authored speed by this once, so an authored 10 walks at 2.
constexpr float SPEED_DIVISOR = 5.0f;
constexpr float CELL_HEIGHT = 0.7f;
constexpr float ARRIVAL_THRESHOLD = 0.1f;
constexpr float TURN_RATE = 4.0f;
constexpr float MIN_FACING = 0.025f;

// The level's path search, found by the first mob and handed to the rest: a search of the
// scene per released mob costs more than the mob's whole start.
engine::Ref<PathCreator> g_levelPathCreator;
} // namespace

void MobBase::Reflect(engine::Fields& f)
{
    f("_speed", _speed).Min(0);
    f("_health", _health).Min(0);
    f("_range", _range).Min(0);
    f("_damage", _damage).Min(0);
    f("_animator", _animator);
    f("_mobType", _mobType);
    f("_annoyanceMask", _annoyanceMask);
}

void MobBase::Start()
{
    _body = GetComponent<engine::Rigidbody>();
    _pathCreator = engine::FindObjectOfTypeCached(g_levelPathCreator);
    _speedMultiplier = 1.0f;
    _speed = _speed / SPEED_DIVISOR;
    _colliders.fill(nullptr);
    _lastPosition = GetTransform().Position();
    Initialize();
}

void MobBase::FixedUpdate()
{
    if (GameConfig::Pause() || _destroyed) return;
    const float h = engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    const engine::Vec3 position = t.Position();
    // Without a target the mob looks along its last step. Height is dropped so that it stays
    // upright, and very short vectors are ignored because they give no steady direction.
    engine::Vec3 facing = _targetAnnoyance ? _targetAnnoyance->Position() - position : position - _lastPosition;
    facing.y = 0.0f;
    if (facing.Magnitude() > MIN_FACING) {
        const engine::Quat look = engine::Quat::LookRotation(facing, engine::Vec3::Up());
        // A step of 0.02 s covers 8% of the remaining turn; the clamp stops a step longer than
        // 0.25 s from turning past the goal.
        t.SetRotation(engine::Quat::Lerp(t.Rotation(), look, engine::Clamp01(h * TURN_RATE)));
    }
    _lastPosition = position;
    UpdateBehaviour(h);
}

void MobBase::MoveOnPath()
{
    if (_targetAnnoyance) return;
    _pathFindingTimer -= engine::Time::DeltaTime();
    if (_pathFindingTimer > 0.0f) return;
    // A one-cell path (the target is in the next cell) is walked only from an arrival.
    if (_pathCreator && _pathCreator->FindMinPath(GetTransform().Position(), _mobType, _path) && _path.size() > 1) {
        if (engine::BoxCollider* next = _path.back()->Trigger.Get()) Move(GetTransform(), next->GetTransform());
    }
    // Restarted after a failed search too, so a mob without a path searches twice a second and not
    // every step.
    _pathFindingTimer = REPLAN_SECONDS;
}

void MobBase::Move(engine::Transform& main, engine::Transform& target)
{
    if (GameConfig::Pause() || !MovementSystem::instance) return;
    // Held as a Ref because the callback runs later, when the transform may be gone.
    engine::Ref<engine::Transform> mover(&main);
    // Speed() is read once here, so a multiplier changed during a walk counts from the next Move.
    MovementSystem::instance->MoveToWorld(
        main, target.Position() + engine::Vec3{0.0f, CELL_HEIGHT, 0.0f}, MovementSystem::Towards, Speed(),
        WhileAlive(*this,
                   [mover](MobBase& mob) {
                       if (mover) mob.Arrived(*mover);
                   }),
        ARRIVAL_THRESHOLD);
}

void MobBase::Arrived(engine::Transform& main)
{
    if (!_pathCreator || !_pathCreator->FindMinPath(GetTransform().Position(), _mobType, _path)) return;
    // A one-cell path is accepted here, unlike in MoveOnPath. A mob that got a target on the way
    // stops at this cell.
    if (_path.empty() || _targetAnnoyance || GameConfig::Pause()) return;
    if (engine::BoxCollider* next = _path.back()->Trigger.Get()) Move(main, next->GetTransform());
}

HealthHandler* MobBase::GetAnnoyance()
{
    const int count = engine::Physics::OverlapSphere(GetTransform().Position(), _range, _colliders.data(), MAX_TARGETS,
                                                     _annoyanceMask);
    if (count == 0) return nullptr;
    // Takes the first collider the query wrote, without comparing distances.
    return _colliders[0]->GetComponent<HealthHandler>();
}

void MobBase::Die()
{
    // Stops the walk and the turn first, so that they don't move the body while it shrinks.
    if (MovementSystem::instance) {
        MovementSystem::instance->KillPositionTask(GetTransform());
        MovementSystem::instance->KillRotationTask(GetTransform());
    }
    GameEvents::MobDestroyed(GetGameObject().Name());
    OnMobDestroyed.Invoke(this);
    OnAnyDeath.Invoke(*this);
    // Set after the listeners have run: inside them IsDestroyed() is still false.
    _destroyed = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (_animator) _animator->SetTrigger("Death");
    // Without the movement system nothing would run the shrink or its callback, so the object goes
    // at once.
    if (!MovementSystem::instance) {
        engine::Destroy(GetGameObject());
        return;
    }
    MovementSystem::instance->ScaleTo(GetTransform(), {0.8f, 0.8f, 0.8f}, 1.0f, WhileAlive(*this, [](MobBase& mob) {
        if (MobDeathsPool::instance) {
            if (PoolParticle* effect = MobDeathsPool::instance->Pop()) effect->GetTransform().SetPosition(mob.GetTransform().Position());
        }
        engine::Destroy(mob.GetGameObject());
    }));
}

// Health 10 under hits of 4 goes 6, 2, -2, and the third hit kills.
void MobBase::DecreaseHealth(float amount)
{
    // NaN counts as no hit: it would leave the health NaN and the mob beyond killing.
    if (!(amount >= 0.0f) || _destroyed) return;
    _health -= amount;
    if (_health <= 0.0f) Die();
}

void MobBase::IncreaseParams(float multiplier)
{
    _health *= multiplier;
    _damage *= multiplier;
}

} // namespace game
