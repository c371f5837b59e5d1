#pragma once

#include "engine/core/Mat4.h"
#include "engine/core/Plane.h"
#include "engine/core/Quat.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// A perspective camera looking along its object's forward (+Z). Screen points are in pixels
// from the bottom-left corner; their z is the distance in front of the camera.
class Camera final : public Component {
    TW_COMPONENT(Camera)

public:
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.3f;     // metres in front of the camera
    float FarClip = 1000.0f;   // metres
    // What the frame is cleared to. With a visible Horizon, the sky is a gradient from the
    // horizon colour at eye level up to Background overhead.
    Rgba Background{0.19f, 0.3f, 0.47f, 1.0f};
    Rgba Horizon{0.0f, 0.0f, 0.0f, 0.0f};

    // The first active camera on an object tagged "MainCamera" in the active scene, or none.
    // Cheap enough for every frame: it looks only at the cameras that are switched on, and
    // walks the scene (for the first in tree order, as drawing takes it) only when several of
    // them are main. Good for the call; keep a Ref to hold on to it.
    static Camera* Main();

    // The screen's width over its height.
    float Aspect() const;
    // World space to the camera's space (camera at the origin looking along +Z), from where the
    // object is now.
    Mat4 ViewMatrix() const;
    // Camera space to clip space, from FieldOfView, Aspect() and the clip distances.
    Mat4 ProjectionMatrix() const;
    // Pixels from the bottom-left corner; z is the distance in front of the camera in metres
    // (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen pixel (x, y), `screen.z` metres in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the camera's position through the screen pixel, unit direction.
    Ray ScreenPointToRay(const Vec2& screen) const;
    // The six planes of the view volume: left, right, bottom, top, near, far, each with its
    // normal facing into the volume.
    void CalculateFrustumPlanes(Plane planes[6]) const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The last view and projection worked out, with what they were worked out from: a frame
    // asks for them many times (every screen pointer, billboard and marker) and the camera
    // stands still between.
    // Compared bit for bit, so a kept matrix is exactly the one the same inputs would give.
    struct ViewKey {
        Vec3 Position;
        Quat Rotation;
    };
    struct ProjectionKey {
        float FieldOfView, Aspect, NearClip, FarClip;
    };
    mutable ViewKey _viewKey{};
    mutable bool _hasView = false;
    mutable Mat4 _view;
    mutable ProjectionKey _projectionKey{};
    mutable bool _hasProjection = false;
    mutable Mat4 _projection;
};

} // namespace engine
