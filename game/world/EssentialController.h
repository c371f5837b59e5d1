#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/EventList.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/world/EssentialObject.h"

#include <array>
#include <vector>

namespace game {

// Carries an essential along a route: the controller's children are the route's points, in
// child order. Before the first frame the points are detached where they stand, the guide
// line is detached from its parent and the essential is put on the first point. StartMoving
// waits the start delay, then the essential travels leg by leg at a constant speed, pausing
// the point delay at every point it reaches. Every frame the guide line runs from the
// essential to the point it is heading for, with the marker on that point; after the last
// point's pause the line is hidden. A route of one point never moves.
class EssentialController final : public engine::Component {
    TW_COMPONENT(EssentialController)

public:
    // Invoked by ForceComplete only; a route that ends by itself does not invoke it.
    engine::EventList OnMoveEnd;

    // Begins the route after the start delay (a delayed action owned by this controller).
    void StartMoving();
    // Ends the route at once where the essential stands: no pending leg starts, the trigger
    // volume is switched off, the guide line hidden, and OnMoveEnd invoked.
    void ForceComplete();

    int32_t CurrentIndex() const { return _currentIndex; }
    size_t PointCount() const { return _points.size(); }
    float Speed() const { return _speed; }
    float PointDelay() const { return _pointDelay; }
    float StartDelay() const { return _startDelay; }
    // Metres per second, seconds and seconds: set by the map's essential markers.
    void SetSpeed(float speed) { _speed = speed; }
    void SetPointDelay(float seconds) { _pointDelay = seconds; }
    void SetStartDelay(float seconds) { _startDelay = seconds; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    static void Methods(engine::MethodTable& m);

private:
    void Move(engine::Transform& target, size_t index);
    void HideLine();

    float _speed = 2.0f;
    float _pointDelay = 1.0f;
    float _startDelay = 1.0f;
    engine::Ref<EssentialObject> _essential;
    engine::Ref<engine::LineRenderer> _line;
    engine::Ref<engine::Transform> _xsprite;
    int32_t _currentIndex = 0;
    float _currentSpeed = 0.0f;
    std::array<engine::Vec3, 2> _linePoints{};
    std::vector<engine::Ref<engine::Transform>> _points;
};

} // namespace game
