#pragma once

#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/reflect/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/player/IKArmBase.h"
#include "game/player/IKFootBase.h"

#include <functional>
#include <vector>

namespace game {

// The procedural body of the player: it places the feet on the ground instead of playing a
// walk cycle. The feet are free objects (detached from the body when it is created) that stay
// where they were put; once the body, moving, has gone 0.8 of a step length from where it
// last stepped, it casts short rays down on a circle one step length around where it stood at
// that physics step, and the current gait sends the next foot in turn to a ground point ahead
// (IKFootBase) and the arm style swings the arms (IKArmBase). The body floats above the feet
// at a height taken from them and bobs slightly; the feet turn with it. On a stop the feet and
// arms come back to rest and the body settles between the first two feet.
//
// The component sits on the body object; its position and rotation are what the steps are
// measured from. The body may be a child of the character's moving root: its height is set
// in world space, its horizontal place follows the parent.
class IKController final : public engine::Component {
    TW_COMPONENT(IKController)

public:
    using Callback = std::function<void()>;

    // The body's height term at rest (metres).
    static constexpr float REST_HEIGHT = 0.15f;
    // A step is tried once the body is this fraction of the gait's step length from the last one.
    static constexpr float STEP_TRIGGER = 0.8f;
    // Length of every ground ray (metres).
    static constexpr float RAY_LENGTH = 1.0f;
    // A horizontal jump of the body larger than this within one physics step (metres) is a
    // teleport, not a walk: the feet are put back under the body at once (PlaceFeet).
    static constexpr float TELEPORT_DISTANCE = 0.5f;
    // A foot higher than this above the ground under it (metres) stands in the air.
    static constexpr float GROUNDED_HEIGHT = 0.1f;
    // Stopping in place: a foot this close to its rest place (metres) stays, and the next foot
    // sets off this long after the last (seconds).
    static constexpr float HOME_DISTANCE = 0.1f;
    static constexpr float HOME_STEP_DELAY = 0.12f;

    // Begins stepping; with `moveStep` one step is taken at once in the joystick's direction.
    // Call it when the player starts steering (the joystick's press).
    void StartMoving(bool moveStep);
    // Stops stepping and brings the feet, the arms and the body back to rest. Call it when
    // steering ends (the joystick's release).
    void StopMoving();
    // Stops stepping as StopMoving does, but leaves the body where it is: the feet step back to
    // their rest places under it one after the other (the one left farthest behind first),
    // along the current gait's arc at the settle's foot speed. For a body
    // that was carried rather than walked (the player pulled onto a cell), whose feet may have
    // been left up to a step behind.
    void StopMovingInPlace();
    // Makes the last gait of the body's list that is a T current and initialises it with the
    // body; the current gait stays when none is. Call it before the first step.
    template <class T>
    void SetMovingType();
    // Makes the last arm style of the body's list that is a T current; it stays when none is.
    template <class T>
    void SetArmType();
    // Turns the body part (_body) to the local Euler angles `rotation` (degrees).
    void SetBodyRotation(engine::Vec3 rotation);
    // Puts every foot at its rest place under the body, on the ground when a ray finds it (down
    // to a unit below the rest place), and starts measuring steps from here. Runs by itself
    // when the body is teleported, and before the first frame when a foot stands in the air
    // (a body made above the ground, as a player dropped in at a stage's start).
    void PlaceFeet();

    void NextFoot();
    void NextArm();
    // Casts a ray of RAY_LENGTH from `origin` along `direction` against the ground layers; on a
    // hit `hitPoint` is the point and the result true, otherwise it is zero and false.
    bool GetHitPoint(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3& hitPoint) const;
    // Fills Hits() with the ground points under a circle of `radius` around the body (world
    // axes), _accuracy probes cast from _stepHeight above it, each point raised by 0.04.
    void CalculateGroundPoints(float radius);
    // Moves the body's height towards the feet's (see the class comment), with the bobbing.
    void CalculatePlayerPosition();
    // A straight glide of `foot` to `targetPosition` (a lerp at `speed`), then `callback`.
    void AnimateStep(float speed, engine::Transform& foot, engine::Vec3 targetPosition, Callback callback);

    bool IsMoving() const { return _moving; }
    int32_t CurrentFoot() const { return _currentFoot; }
    int32_t CurrentArm() const { return _currentArm; }
    float PlayerHeight() const { return _playerHeight; }
    float HeightDelta() const { return _heightDelta; }
    // The ground points around the body where it stood at the last physics step while moving
    // (or at the last CalculateGroundPoints call, whichever came later).
    const std::vector<engine::Vec3>& Hits() const;
    IKFootBase* CurrentWalkType() const { return _currentWalkType.Get(); }
    IKArmBase* CurrentArmType() const { return _currentArmType.Get(); }
    engine::Transform* Foot(size_t index) const { return index < _foots.size() ? _foots[index].Get() : nullptr; }
    engine::Transform* Arm(size_t index) const { return index < _arms.size() ? _arms[index].Get() : nullptr; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void ProbeAround(engine::Vec3 body, float radius) const;
    void FollowTeleport();
    bool FeetOnGround() const;
    void RecentreOnParent();
    void TurnFeet();
    void TryStep(engine::Vec3 direction);
    void MoveArm(int32_t arm, int32_t foot);
    void SetFeetActive(bool active);
    engine::Transform* CurrentFootTransform() const { return Foot(static_cast<size_t>(_currentFoot)); }
    // What both stops share: stepping ends, the feet's steps are cut, the arms go back to rest.
    void StopStepping();
    engine::Routine SteppingHome();
    // The three stages of the settle after a stop.
    void SettleFirstFoot();
    void SettleSecondFoot();
    void SettleBetweenFeet();
    bool SettleTarget(engine::Vec3 point, engine::Vec3& target) const;

    bool _debug = false;
    engine::Ref<engine::Transform> _body;
    std::vector<engine::Ref<engine::Transform>> _foots;
    std::vector<engine::Ref<engine::Transform>> _arms;
    std::vector<engine::Ref<IKFootBase>> _walkTypes;
    std::vector<engine::Ref<IKArmBase>> _armTypes;
    int32_t _accuracy = 0;
    float _stepHeight = 0.0f;
    engine::LayerMask _mask;

    float _playerHeight = REST_HEIGHT;
    float _heightDelta = 0.0f;
    engine::Vec3 _lastPoint;
    engine::Vec3 _lastPosition;
    float _currentLength = 0.0f;
    // Filled on demand (Hits()), from the place and radius the last physics step saw.
    mutable std::vector<engine::Vec3> _hits;
    mutable bool _probesDue = false;
    engine::Vec3 _probeCentre;
    float _probeRadius = 0.0f;
    std::vector<engine::Vec3> _armStartPositions;
    std::vector<engine::Vec3> _footStartPositions;
    engine::Ref<IKFootBase> _currentWalkType;
    engine::Ref<IKArmBase> _currentArmType;
    int32_t _currentFoot = 0;
    int32_t _currentArm = 0;
    bool _moving = false;

    engine::Vec3 _restLocalPosition; // the body's authored place under its parent
    engine::Vec3 _previousPosition;  // the body's position at the previous physics step
};

template <class T>
void IKController::SetMovingType()
{
    for (const auto& type : _walkTypes) {
        if (dynamic_cast<T*>(type.Get())) _currentWalkType = type;
    }
    if (_currentWalkType) _currentWalkType->Initialize(GetTransform());
}

template <class T>
void IKController::SetArmType()
{
    for (const auto& type : _armTypes) {
        if (dynamic_cast<T*>(type.Get())) _currentArmType = type;
    }
}

} // namespace game
