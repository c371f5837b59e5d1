/*
 * Animates walking by moving detached feet in world space and floating the body on their average
 * height. FixedUpdate measures how far the body has gone since the last accepted step and, past a
 * share of the gait's radius, offers the current foot and the probed ground points to the gait,
 * which accepts or refuses. Foot and arm indices advance in turn and are shared by walking,
 * starting and settling. StartMoving and the two stops switch stepping on and off; StopMoving then
 * settles the pose through a chain of movement callbacks, StopMovingInPlace through a routine.
 */
#include "game/player/IKController.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/player/InputSystem.h"
#include "game/util/MovementSystem.h"
#include "game/util/WhileAlive.h"

#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(IKController)

using engine::Transform;
using engine::Vec3;

namespace {
constexpr float TWO_PI = 2.0f * engine::PI; // 6.2831855 in single precision
constexpr float PROBE_LIFT = 0.04f;         // ground points sit this far above the hit
constexpr float BOB_AMPLITUDE = 0.005f;
// One full bob takes 2 pi / 4, about 1.57 seconds.
constexpr float BOB_RATE = 4.0f;     // radians per second of game time
// At a physics step of 0.02 s this closes 0.2 of the height gap per step.
constexpr float HEIGHT_RATE = 10.0f; // fraction of the way per second
constexpr float RECENTRE_RATE = 10.0f;
constexpr float BODY_TURN_SPEED = 8.0f;
// The settle after a stop.
constexpr Vec3 ARM_REST_ANGLES{1.0f, 180.0f, 0.0f};
constexpr float ARM_TURN_SPEED = 8.0f;
constexpr float ARM_REST_SPEED = 10.0f;
constexpr float BODY_SETTLE_SPEED = 1.0f;
constexpr float BODY_SETTLE_THRESHOLD = 0.05f;
constexpr float FOOT_SETTLE_SPEED = 8.0f;
constexpr float SETTLE_RAY_RISE = 0.1f;
constexpr float SETTLE_LIFT = 0.05f;

// Height is left out, so the bob and uneven ground do not count as travel: (0, 5, 0) and (3, 0, 4)
// are 5 apart.
float HorizontalDistance(const Vec3& a, const Vec3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void IKController::Reflect(engine::Fields& f)
{
    f("_debug", _debug);
    f("_body", _body);
    f("_foots", _foots);
    f("_arms", _arms);
    f("_walkTypes", _walkTypes);
    f("_armTypes", _armTypes);
    f("_accuracy", _accuracy);
    f("_stepHeight", _stepHeight);
    f("_mask", _mask);
}

void IKController::Awake()
{
    Transform& body = GetTransform();
    _hits.clear();
    // One place more than `_accuracy`, for the extra probe that rounding can add in ProbeAround.
    _hits.reserve(static_cast<size_t>(std::max(_accuracy, 0)) + 1);
    _currentWalkType = _walkTypes.empty() ? engine::Ref<IKFootBase>() : _walkTypes.front();
    _currentArmType = _armTypes.empty() ? engine::Ref<IKArmBase>() : _armTypes.front();
    _footStartPositions.clear();
    for (const auto& foot : _foots) {
        if (!foot) {
            // A placeholder keeps this list's indices equal to those of `_foots`.
            _footStartPositions.push_back(Vec3::Zero());
            continue;
        }
        // Stored in the body's space before the foot is detached, so TransformPoint later gives
        // the rest place under the body wherever it stands and faces.
        _footStartPositions.push_back(body.InverseTransformPoint(foot->Position()));
        // From now on a foot moves only when a task moves it.
        foot->SetParent(nullptr, true);
    }
    _armStartPositions.clear();
    for (const auto& arm : _arms) _armStartPositions.push_back(arm ? arm->LocalPosition() : Vec3::Zero());
    _restLocalPosition = body.LocalPosition();
    // Steps are measured from where the body is made, not from the world's origin.
    _lastPoint = _lastPosition = _previousPosition = body.Position();
}

void IKController::Start()
{
    if (!FeetOnGround()) PlaceFeet();
}

bool IKController::FeetOnGround() const
{
    for (const auto& foot : _foots) {
        if (!foot) continue;
        const Vec3 at = foot->Position();
        Vec3 ground;
        // The ray starts above the foot so that a slightly sunken one still finds the ground: a
        // foot 0.05 under the surface is cast from 0.05 above it and passes with a difference of
        // -0.05. A foot with no ground in reach fails the test.
        if (!GetHitPoint(at + Vec3::Up() * SETTLE_RAY_RISE, -Vec3::Up(), ground) || at.y - ground.y > GROUNDED_HEIGHT)
            return false;
    }
    return true;
}

// The feet are objects of their own but belong to the body: they show and go with it.
void IKController::OnEnable() { SetFeetActive(true); }

void IKController::OnDisable()
{
    // When the whole object is going away, OnDestroy deals with the feet instead.
    if (!GetGameObject().IsDestroyRequested()) SetFeetActive(false);
}

void IKController::OnDestroy()
{
    // Awake took the feet out of the hierarchy, so destroying the body does not take them along.
    for (const auto& foot : _foots) {
        if (foot && !foot->GetGameObject().IsDestroyRequested()) foot->GetGameObject().GetScene().Destroy(foot->GetGameObject());
    }
}

void IKController::SetFeetActive(bool active)
{
    for (const auto& foot : _foots) {
        // A foot that still has a parent is skipped, as its visibility follows that parent.
        if (foot && !foot->GetGameObject().IsDestroyRequested() && !foot->Parent()) foot->GetGameObject().SetActive(active);
    }
}

// ---- Every physics step ----------------------------------------------------------------

void IKController::FixedUpdate()
{
    // Runs before anything is measured, so that a jump re-plants the feet and is not taken for a
    // long stride. This and the next two calls also run while standing.
    FollowTeleport();
    CalculatePlayerPosition();
    TurnFeet();
    if (!_moving) return;
    RecentreOnParent();
    const IKFootBase* gait = _currentWalkType.Get();
    // Without a gait the radius is 0 and the slightest movement passes the trigger below, but
    // TryStep then refuses.
    const float radius = gait ? gait->RadiusStep() : 0.0f;
    // The probes are cast when a step or a caller of Hits() needs them: most steps try no step.
    _probeRadius = radius;
    _probeCentre = GetTransform().Position();
    _probesDue = true;
    const Vec3 position = GetTransform().Position();
    // This points backward, hence the negation below: from z 0 to z 0.1, d is (0, 0, -1) and the
    // direction (0, 0, 1). Height is dropped after normalising, so on a slope the direction is
    // shorter than 1.
    const Vec3 d = (_lastPosition - position).Normalized();
    const Vec3 direction{-d.x, 0.0f, -d.z}; // where the body went during the last step
    // The straight distance from the last accepted step, not the path walked. It is computed
    // afresh here, so zeroing it after a refusal loses nothing.
    _currentLength = Vec3::Distance(_lastPoint, position);
    if (_currentLength > STEP_TRIGGER * radius) {
        TryStep(direction);
        // A refused step is tried again on the next physics step.
        _currentLength = 0.0f;
    }
    _lastPosition = GetTransform().Position();
}

void IKController::FollowTeleport()
{
    const Vec3 position = GetTransform().Position();
    if (HorizontalDistance(position, _previousPosition) > TELEPORT_DISTANCE) PlaceFeet();
    // Read again because PlaceFeet may have moved the body back to its rest place under the
    // parent.
    _previousPosition = GetTransform().Position();
}

void IKController::RecentreOnParent()
{
    // A stop's settle moves the body off its parent's centre; walking brings it back.
    Transform& body = GetTransform();
    if (!body.Parent()) return;
    const Vec3 local = body.LocalPosition();
    // At a physics step of 0.02 s `keep` is 0.8, so an offset of 0.1 shrinks to 0.08, then 0.064.
    // The height is left to CalculatePlayerPosition.
    const float keep = 1.0f - engine::Clamp01(RECENTRE_RATE * engine::Time::FixedDeltaTime());
    body.SetLocalPosition({_restLocalPosition.x + (local.x - _restLocalPosition.x) * keep, local.y,
                           _restLocalPosition.z + (local.z - _restLocalPosition.z) * keep});
}

void IKController::CalculatePlayerPosition()
{
    _heightDelta = BOB_AMPLITUDE * std::sin(BOB_RATE * static_cast<float>(engine::Time::Now()));
    float sum = 0.0f;
    int count = 0;
    for (const auto& foot : _foots) {
        if (!foot) continue;
        sum += foot->Position().y;
        ++count;
    }
    if (count == 0) return;
    // The height term is divided together with the sum: two feet float the body by half of it.
    const float height = (_playerHeight + sum) / static_cast<float>(count) + _heightDelta;
    Transform& body = GetTransform();
    Vec3 position = body.Position();
    position.y += (height - position.y) * engine::Clamp01(HEIGHT_RATE * engine::Time::FixedDeltaTime());
    body.SetPosition(position);
}

void IKController::TurnFeet()
{
    const Vec3 body = GetTransform().EulerAngles();
    for (const auto& foot : _foots) {
        if (!foot) continue;
        // Detached feet no longer inherit the body's turn, so yaw and roll are copied over; each
        // foot keeps its own pitch.
        foot->SetEulerAngles({foot->EulerAngles().x, body.y, body.z});
    }
}

const std::vector<Vec3>& IKController::Hits() const
{
    // Casts at most once per request, around the centre saved by FixedUpdate. The returned list is
    // refilled by the next cast, so a reference to it does not keep the old points.
    if (_probesDue) ProbeAround(_probeCentre, _probeRadius);
    return _hits;
}

void IKController::CalculateGroundPoints(float radius) { ProbeAround(GetTransform().Position(), radius); }

void IKController::ProbeAround(Vec3 body, float radius) const
{
    _probesDue = false;
    _hits.clear();
    if (_accuracy <= 0) return;
    // Raising the ring by the step height lets the rays find ground higher than the body's origin,
    // such as a stair.
    const Vec3 centre = body + Vec3::Up() * _stepHeight;
    // The angle is accumulated in single precision and compared with 2 pi as a float, so some
    // counts get one probe more, a hair below 2 pi (8 probes give 9).
    const float step = TWO_PI / static_cast<float>(_accuracy);
    for (float a = 0.0f; a < TWO_PI; a += step) {
        // The ring lies on the world's axes, not the body's: with `_accuracy` 4 the first probes
        // stand right, forward, left and back. Misses are dropped, so an index in `_hits` does not
        // tell the angle.
        const Vec3 origin = centre + Vec3::Right() * (radius * std::cos(a)) + Vec3::Forward() * (radius * std::sin(a));
        Vec3 hit;
        if (GetHitPoint(origin, -Vec3::Up(), hit)) _hits.push_back(hit + Vec3::Up() * PROBE_LIFT);
    }
}

bool IKController::GetHitPoint(Vec3 origin, Vec3 direction, Vec3& hitPoint) const
{
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, direction, hit, RAY_LENGTH, _mask)) {
        hitPoint = hit.Point;
        return true;
    }
    // Zero is also a possible ground point, so callers must go by the returned bool.
    hitPoint = Vec3::Zero();
    return false;
}

void IKController::TryStep(Vec3 direction)
{
    IKFootBase* gait = _currentWalkType.Get();
    Transform* foot = CurrentFootTransform();
    // Hits() comes last in the test, so no rays are cast without a gait and a foot. A refusal
    // leaves the indices and `_lastPoint` alone, and the same foot tries again.
    if (!gait || !foot || !gait->Step(*foot, Hits(), direction)) return;
    // With two feet and two arms, starting at 0 and 0: arm 0 swings with foot 0, then arm 1 with
    // foot 1. The arm index is back at 0 while the foot index is 1, so on the next step arm 0
    // swings with foot 1 and the arms trade roles.
    MoveArm(_currentArm, _currentFoot);
    _lastPoint = GetTransform().Position();
    NextFoot();
    NextArm();
    // With two arms every step swings both, one with each foot index.
    MoveArm(_currentArm, _currentFoot);
    NextArm();
}

void IKController::MoveArm(int32_t arm, int32_t foot)
{
    IKArmBase* style = _currentArmType.Get();
    Transform* target = Arm(static_cast<size_t>(arm));
    if (style && target) style->MoveArms(*target, foot);
}

void IKController::NextFoot()
{
    // An empty list also ends at 0, since 1 is not below its size.
    if (++_currentFoot >= static_cast<int32_t>(_foots.size())) _currentFoot = 0;
}

void IKController::NextArm()
{
    if (++_currentArm >= static_cast<int32_t>(_arms.size())) _currentArm = 0;
}

// ---- Start and stop --------------------------------------------------------------------

void IKController::StartMoving(bool moveStep)
{
    IKFootBase* gait = _currentWalkType.Get();
    if (gait) _playerHeight = gait->Height();
    // Ends a settle still under way: the routine that steps the feet home and the body's drift,
    // which would otherwise drag the body while it walks.
    StopAllRoutines();
    if (MovementSystem* movement = MovementSystem::instance.Get()) movement->KillPositionTask(GetTransform());
    if (moveStep) {
        CalculateGroundPoints(gait ? gait->RadiusStep() : 0.0f);
        const InputSystem* input = InputSystem::instance.Get();
        // No movement has been measured yet, so the first step takes its direction from the input,
        // or zero without an input system.
        const Vec3 d = input ? input->GetDirection(Vec3::Right(), Vec3::Forward()).Normalized() : Vec3::Zero();
        if (Transform* foot = CurrentFootTransform(); gait && foot) gait->Step(*foot, _hits, d);
        // Unlike in TryStep, the turn passes on whether or not the gait took the step.
        NextFoot();
        MoveArm(_currentArm, _currentFoot);
        NextArm();
    }
    _moving = true;
}

void IKController::StopStepping()
{
    // The state changes come before the movement system is looked up, so stepping ends even
    // without one.
    _playerHeight = REST_HEIGHT;
    _moving = false;
    StopAllRoutines();
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    for (const auto& foot : _foots) {
        // A foot stopped in mid-swing stays where it is, possibly in the air, until a settle
        // brings it down.
        if (foot) movement->KillPositionTask(*foot);
    }
    for (const auto& arm : _arms) {
        if (!arm) continue;
        movement->KillPositionTask(*arm);
        movement->KillRotationTask(*arm);
        movement->RotateToLocal(*arm, ARM_REST_ANGLES, ARM_TURN_SPEED, {});
    }
    for (size_t i = 0; i < _arms.size(); ++i) {
        if (_arms[i])
            movement->MoveToLocal(*_arms[i], _armStartPositions[i], MovementSystem::Lerp, ARM_REST_SPEED, {}, 0.0f);
    }
}

void IKController::StopMoving()
{
    StopStepping();
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    // With two feet and index 0, the body drifts onto foot 1, foot 0 returns to its rest place,
    // foot 1 is planted where it stands, and the body moves between them. Each stage starts from
    // the arrival of the one before, so ending one task ends the chain.
    NextFoot();
    Transform* foot = CurrentFootTransform();
    if (!foot) return;
    movement->MoveToWorld(
        GetTransform(), foot->Position(), MovementSystem::Towards, BODY_SETTLE_SPEED,
        WhileAlive(*this, &IKController::SettleFirstFoot),
        BODY_SETTLE_THRESHOLD);
}

bool IKController::SettleTarget(Vec3 point, Vec3& target) const
{
    Vec3 ground;
    // Without ground there is no target, and the callers leave the foot where it is.
    if (!GetHitPoint(point + Vec3::Up() * SETTLE_RAY_RISE, -Vec3::Up(), ground)) return false;
    target = ground + Vec3::Up() * SETTLE_LIFT;
    return true;
}

void IKController::StopMovingInPlace()
{
    StopStepping();
    _currentLength = 0.0f;
    _lastPoint = GetTransform().Position();
    // Must follow StopStepping, which stops all routines and would end this one too.
    StartRoutine(SteppingHome());
}

engine::Routine IKController::SteppingHome()
{
    // The foot left farthest behind goes first; each foot steps once.
    std::vector<bool> home(_foots.size(), false);
    for (;;) {
        // The list's size stands for "none found". The distance starts at HOME_DISTANCE, so feet
        // no farther than that from their rest place are left alone.
        size_t farthest = _foots.size();
        float distance = HOME_DISTANCE;
        Vec3 target;
        for (size_t i = 0; i < _foots.size(); ++i) {
            Vec3 place;
            // Rest places are worked out again on each pass, so a body that moved or turned during
            // the wait still gets its feet underneath it.
            if (home[i] || !_foots[i] || !SettleTarget(GetTransform().TransformPoint(_footStartPositions[i]), place))
                continue;
            const float away = HorizontalDistance(_foots[i]->Position(), place);
            if (away > distance) {
                farthest = i;
                distance = away;
                target = place;
            }
        }
        IKFootBase* gait = _currentWalkType.Get();
        if (farthest == _foots.size() || !gait) co_return;
        // Marked before the wait, so the loop ends even if a foot has not arrived by the next
        // pass.
        home[farthest] = true;
        gait->AnimateStep(FOOT_SETTLE_SPEED, *_foots[farthest], target);
        co_await engine::Seconds{HOME_STEP_DELAY};
    }
}

// The body has drifted onto a foot: the next foot goes back to its rest place under the body.
void IKController::SettleFirstFoot()
{
    NextFoot();
    Transform* foot = CurrentFootTransform();
    Vec3 target;
    const size_t index = static_cast<size_t>(_currentFoot);
    if (foot && index < _footStartPositions.size() &&
        SettleTarget(GetTransform().TransformPoint(_footStartPositions[index]), target)) {
        AnimateStep(FOOT_SETTLE_SPEED, *foot, target, WhileAlive(*this, &IKController::SettleSecondFoot));
    }
    // Reset even when no foot could be placed, so the next walk measures its first stride from
    // here.
    _currentLength = 0.0f;
    _lastPoint = GetTransform().Position();
}

// That foot has landed: the next one is planted again where it stands.
void IKController::SettleSecondFoot()
{
    NextFoot();
    Transform* foot = CurrentFootTransform();
    Vec3 target;
    // Only the height is corrected here: the ray goes down from the foot's own place, which lands
    // a foot stopped in mid-air.
    if (!foot || !SettleTarget(foot->Position(), target)) return;
    AnimateStep(FOOT_SETTLE_SPEED, *foot, target, WhileAlive(*this, &IKController::SettleBetweenFeet));
}

// The body settles between the first two feet.
void IKController::SettleBetweenFeet()
{
    MovementSystem* movement = MovementSystem::instance.Get();
    const Transform* first = Foot(0);
    if (!movement || !first) return;
    // With a single foot the middle is that foot itself.
    const Transform* second = Foot(1) ? Foot(1) : first;
    const Vec3 middle = (first->Position() + second->Position()) * 0.5f;
    movement->MoveToWorld(GetTransform(), middle, MovementSystem::Towards, BODY_SETTLE_SPEED, {}, 0.0f);
}

void IKController::AnimateStep(float speed, Transform& foot, Vec3 targetPosition, Callback callback)
{
    MovementSystem* movement = MovementSystem::instance.Get();
    // Without a movement system the foot stays and the callback is not run, so a settle chain
    // stops here.
    if (!movement) return;
    movement->KillPositionTask(foot);
    movement->MoveToWorld(foot, targetPosition, MovementSystem::Lerp, speed, std::move(callback), 0.0f);
}

// ---- Direct placement ------------------------------------------------------------------

void IKController::SetBodyRotation(Vec3 rotation)
{
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement || !_body) return;
    movement->KillRotationTask(*_body);
    movement->RotateToLocal(*_body, rotation, BODY_TURN_SPEED, {});
}

void IKController::PlaceFeet()
{
    Transform& body = GetTransform();
    MovementSystem* movement = MovementSystem::instance.Get();
    // A task left running would pull the body, and below the feet, away from where they are now
    // put.
    if (movement) movement->KillPositionTask(body);
    // The body is centred before the rest places are computed from it; its height is kept.
    if (body.Parent()) body.SetLocalPosition({_restLocalPosition.x, body.LocalPosition().y, _restLocalPosition.z});
    for (size_t i = 0; i < _foots.size(); ++i) {
        Transform* foot = _foots[i].Get();
        if (!foot) continue;
        if (movement) movement->KillPositionTask(*foot);
        const Vec3 rest = body.TransformPoint(_footStartPositions[i]);
        engine::RaycastHit ground;
        // The ray is longer by the height it starts at, so it still reaches RAY_LENGTH below the
        // rest place.
        const bool found = engine::Physics::Raycast(rest + Vec3::Up() * _stepHeight, -Vec3::Up(), ground,
                                                    _stepHeight + RAY_LENGTH, _mask);
        foot->SetPosition(found ? ground.Point + Vec3::Up() * SETTLE_LIFT : rest);
    }
    _currentLength = 0.0f;
    // All three marks move along, so the jump counts neither as stride nor as direction, nor as
    // another teleport on the next step.
    _lastPoint = _lastPosition = _previousPosition = body.Position();
}

} // namespace game
