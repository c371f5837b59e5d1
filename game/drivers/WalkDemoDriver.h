#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Vec3.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "game/player/IKController.h"

#include <vector>

namespace game {

// Walks a procedural body around a loop of waypoints, for the walk demo scene: it pushes the
// joystick towards the next waypoint by that waypoint's amount (through the scripted stick,
// as a replayed input would), moves and turns its object by the stick as the player's
// controller does, and wires the body as the player is wired: the stick's press and release
// start and stop the legs, and the stick's deflection picks the walking or the running gait
// (and sets the body animator's "IdleState", "WalkState" or "RunState" trigger) with the
// thresholds of the player's walk and run states. A camera, when given, keeps the distance it
// starts at from the walker, so the legs stay in view.
class WalkDemoDriver final : public engine::Component {
    TW_COMPONENT(WalkDemoDriver)

public:
    struct Waypoint {
        engine::Vec3 Point;  // world; only x and z count
        float Push = 0.5f;   // joystick deflection on the way there, 0 to 1
        float Pause = 0.0f;  // seconds of standing still after arriving
        void Reflect(engine::Fields& f)
        {
            f("point", Point);
            f("push", Push);
            f("pause", Pause);
        }
    };
    enum class Gait { IDLE, WALK, RUN };

    // Squared deflections at which the gait changes, as the player's states change.
    static constexpr float MOVE_THRESHOLD = 0.01f;
    static constexpr float RUN_THRESHOLD = 0.31f;
    static constexpr float WALK_THRESHOLD = 0.3f;
    static constexpr float ARRIVE_DISTANCE = 0.15f;

    Gait CurrentGait() const { return _gait; }
    size_t CurrentWaypoint() const { return _current; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Steer();
    void ChooseGait();
    void Enter(Gait gait);

    engine::Ref<IKController> _body;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _camera;
    float _speed = 5.0f;       // metres per second at full deflection
    float _turnRate = 10.0f;   // interpolation factor per second
    std::vector<Waypoint> _route;

    size_t _current = 0;
    float _pauseLeft = 0.0f;
    bool _pausing = false;
    Gait _gait = Gait::IDLE;
    engine::Vec3 _cameraOffset;
};

} // namespace game
