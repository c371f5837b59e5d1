#pragma once

namespace engine {

class GameObject;
class Transform;

// Hears of the changes to scene objects that a copy of them must follow: the physics world
// keeps its bodies where their transforms are. The runtime gives the scene manager its one
// listener, and the manager gives it to every scene it makes; a scene without one tells
// nobody.
class SceneChangeListener {
public:
    virtual ~SceneChangeListener() = default;
    // A transform that colliders follow moved, or one above it did; told once until the
    // listener takes the change (Transform::TakePhysicsDirty).
    virtual void TransformMoved(Transform& transform) = 0;
    // A transform that colliders may follow has a new parent.
    virtual void ParentChanged(Transform& transform) = 0;
    // An object is on another layer.
    virtual void LayerChanged(GameObject& object) = 0;
};

} // namespace engine
