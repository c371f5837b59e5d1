#pragma once

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace engine {

// Placement of a scene object: local position (metres), rotation and scale relative to its
// parent, and the ordered list of its children. World values (the matrix, the rotation and
// the scale) are kept from the last time they were asked for, and worked out again only
// after this transform or one above it moved or was reparented. Euler angles are degrees.
class Transform final : public Component {
    TW_COMPONENT(Transform)

public:
    // Metres, in the parent's space (the world's for a root).
    const Vec3& LocalPosition() const { return _localPosition; }
    // Relative to the parent.
    const Quat& LocalRotation() const { return _localRotation; }
    // Per axis, relative to the parent; (1, 1, 1) by default.
    const Vec3& LocalScale() const { return _localScale; }
    // LocalRotation as Euler angles, in degrees.
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    // Setting any placement moves the children with it; the physics world hears of it when
    // colliders follow this transform or one below it.
    void SetLocalPosition(const Vec3& p);
    // Relative to the parent.
    void SetLocalRotation(const Quat& r);
    // Per axis, relative to the parent.
    void SetLocalScale(const Vec3& s);
    // From Euler angles in degrees.
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    // World position in metres, worked out through every parent (kept until a parent moves).
    Vec3 Position() const { return LocalToWorld().Translation(); }
    // World rotation.
    Quat Rotation() const
    {
        Refresh();
        return _worldRotation;
    }
    // World rotation as Euler angles, in degrees.
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    // World scale, exact for unrotated or uniformly scaled parents.
    Vec3 LossyScale() const
    {
        Refresh();
        return _worldScale;
    }
    // Moves it to world position `p` (metres); the local position is worked out from the parent.
    void SetPosition(const Vec3& p);
    // Sets the world rotation.
    void SetRotation(const Quat& r);
    // Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
    // Both in world space, with one change told to the physics world.
    void SetPositionAndRotation(const Vec3& p, const Quat& r);

    // Its local +z axis in world space; unit length (scale is not applied).
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    // Its local +x axis in world space, unit length.
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    // Its local +y axis in world space, unit length.
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // From this object's space to the world, with every parent's position, rotation and scale;
    // kept until this transform or a parent changes.
    Mat4 LocalToWorld() const
    {
        Refresh();
        return _world;
    }
    // From the world to this object's space.
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    // A point in this object's space, scale included, to world space.
    Vec3 TransformPoint(const Vec3& p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    // A world point to this object's space.
    Vec3 InverseTransformPoint(const Vec3& p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    // A direction from local to world space: rotated only, its length kept.
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    // A world direction to local space: rotated only, its length kept.
    Vec3 InverseTransformDirection(const Vec3& d) const { return Rotation().Inverse() * d; }

    // The parent, or nullptr for a root.
    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (none: the scene root), at the end of its children.
    // With `worldPositionStays` the world placement is kept, otherwise the local one. Its
    // activation follows the new parent at once (Awake, OnEnable or OnDisable inside the
    // call), and so does its destruction: moved out from under a dying object it lives on,
    // moved under one it goes too. Safe from any callback, also while the old parent's
    // children are being walked. std::logic_error for a parent below itself or in another
    // scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Moves this object to the front of its parent's children (or of the scene's roots), so
    // it is walked, and drawn, before its siblings. Keeps its placement and activation.
    void SetAsFirstSibling();
    // The children in order. The list changes when children are reparented, made or deleted:
    // copy it before a walk that calls out.
    const std::vector<Transform*>& Children() const { return _children; }
    // Direct children only.
    size_t ChildCount() const { return _children.size(); }
    // The child at `index` in order; nullptr past the end.
    Transform* GetChild(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    // A descendant by a path of names separated by '/', e.g. "Body/Head".
    Transform* Find(std::string_view path) const;
    // True for `ancestor` itself too.
    bool IsChildOf(const Transform& ancestor) const;
    // The topmost ancestor (itself for a root).
    Transform& Root();

    // Bookkeeping for the physics world: colliders on this object follow its changes.
    void AddPhysicsUser() { ++_physicsUsers; }
    // One fewer collider follows it.
    void RemovePhysicsUser() { --_physicsUsers; }
    // Whether it moved since the physics world last asked, and clears that.
    bool TakePhysicsDirty()
    {
        const bool dirty = _physicsDirty;
        _physicsDirty = false;
        return dirty;
    }

private:
    friend class Scene;
    friend class TreeLoader;
    void MarkChanged();
    // Its world values and those of everything below it are to be worked out again.
    void MarkWorldDirty();
    void Refresh() const
    {
        if (_worldDirty) Rebuild();
    }
    void Rebuild() const;
    void SetWorld(const Vec3& position, const Quat& rotation, const Vec3& lossyScale);

    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1.0f, 1.0f, 1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // The world values as last worked out; a dirty transform has only dirty ones below it.
    mutable Mat4 _world;
    mutable Quat _worldRotation;
    mutable Vec3 _worldScale{1.0f, 1.0f, 1.0f};
    mutable bool _worldDirty = true;
    uint32_t _physicsUsers = 0;
    bool _physicsDirty = false;
};

} // namespace engine
