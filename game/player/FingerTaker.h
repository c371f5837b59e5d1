#pragma once

#include "engine/scene/EventList.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

// Lets a finger drag an object by its collider. While a press that began on the collider is
// held, the object sits on the world point under the finger at the camera settings' distance
// from `camera`, and `OnMouseD` is raised every frame; releasing that press over the collider
// raises `OnMouseU`.
class FingerTaker final : public engine::Component {
    TW_COMPONENT(FingerTaker)

public:
    engine::EventList OnMouseD;
    engine::EventList OnMouseU;

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    // Whether the first collider under the pointer, seen from `camera`, is on this object.
    bool PointerOver() const;
    void FollowPointer();

    engine::Ref<engine::Camera> camera;
    bool _dragging = false;
};

} // namespace game
