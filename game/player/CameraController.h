#pragma once

#include "engine/core/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "game/map/MapHandler.h"
#include "game/util/MovementSystem.h"

namespace game {

// The camera rig. The rig follows `FollowingTarget` and the camera, its child, hangs back
// along its own viewing direction at the configured distance; both ease toward their goals
// every physics step, so the view lags smoothly behind the player. Tuning comes from
// `CameraConfig::instance`, read every step, so a change of mode takes effect smoothly.
//
// The rig's own rotation starts as authored (a yaw of 0 keeps world +Z up on screen) and the
// pitch of the view is the camera's local rotation; the end mode's rotation offset turns the
// whole rig, camera and all, about the followed point.
//
// With a board set, the rig follows the player only as far as the view stays on the board:
// near the board's edge it stops where the view's edge meets the board's (BoardFraming).
class CameraController final : public engine::Component {
    TW_COMPONENT(CameraController)

public:
    // Metres per second at which a show carries the rig to what it shows.
    static constexpr float SHOW_SPEED = 12.0f;

    engine::Ref<engine::Camera> Cam;
    // What the rig follows; none: the rig, the camera's distance and its tilt stand still.
    engine::Ref<engine::Transform> FollowingTarget;

    // Stops following, carries the rig to `target` (following it while it moves), holds there
    // for `delay` seconds of game time and then follows again whatever it followed when this
    // show began. Shows do not queue: a show started during another's travel cancels that
    // travel (its hold never starts), and one started during another's hold remembers none.
    void Show(engine::Transform& target, float delay);
    void Show(engine::Vec3 point, float delay);
    void SetTarget(engine::Transform* target) { FollowingTarget = target; }
    // Follows again what the rig followed when it started.
    void ResetTarget() { FollowingTarget = resetTarget; }

    const engine::Vec3& StartCamPosition() const { return startCamPosition; }
    const engine::Vec3& StartEulerRotation() const { return startEulerRotation; }

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);
    void Start() override;
    void FixedUpdate() override;

private:
    // Step one of a show: remembers the followed target and stops following. Returns the
    // arrival of the show's travel, which holds for `delay` and then follows the remembered
    // target again.
    MovementSystem::Callback SuspendFollowing(MovementSystem& movement, float delay);
    // The target's position, moved inward as far as the view must to keep on the board.
    engine::Vec3 FramedGoal(const engine::Vec3& target) const;

    engine::Vec3 startCamPosition;
    engine::Vec3 startEulerRotation;
    engine::Ref<engine::Transform> mainTransform;
    engine::Ref<engine::Transform> camTransform;
    engine::Ref<engine::Transform> resetTarget;
    // The stage's ground grid; none: the rig follows its target wherever it goes.
    engine::Ref<MapHandler> _board;
};

} // namespace game
