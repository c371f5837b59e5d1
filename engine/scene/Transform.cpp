/*
 * Keeps local placement as the truth and derives world values from it on demand. Setters write
 * local fields, turning world input into the parent's space first, and MarkChanged then flags the
 * whole subtree and tells the scene's listener. A later world read reaches Rebuild, which brings
 * the parent up to date before combining with it.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

TW_REGISTER_COMPONENT(Transform)

void Transform::SetLocalPosition(const Vec3& p)
{
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quat& r)
{
    _localRotation = r;
    MarkChanged();
}

void Transform::SetLocalScale(const Vec3& s)
{
    _localScale = s;
    MarkChanged();
}

void Transform::Rebuild() const
{
    const Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // Climbs until it meets a clean ancestor, so the parent's values read below are current.
        _parent->Refresh();
        _world = _parent->_world * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vec3::Scale(_parent->_worldScale, _localScale);
    } else {
        _world = local;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

void Transform::SetPosition(const Vec3& p)
{
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& r)
{
    // With the parent turned 90 degrees about y and 120 wanted, the local turn is 30. Normalizing
    // keeps rounding errors from building up.
    SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * r).Normalized() : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r)
{
    // Writes the fields directly, as calling both setters would walk the subtree twice.
    if (_parent) {
        _localPosition = _parent->InverseTransformPoint(p);
        _localRotation = (_parent->Rotation().Inverse() * r).Normalized();
    } else {
        _localPosition = p;
        _localRotation = r;
    }
    MarkChanged();
}

void Transform::SetWorld(const Vec3& position, const Quat& rotation, const Vec3& lossyScale)
{
    if (_parent) {
        const Vec3 ps = _parent->LossyScale();
        _localPosition = _parent->InverseTransformPoint(position);
        _localRotation = (_parent->Rotation().Inverse() * rotation).Normalized();
        // A parent scale of 2 and a wanted 3 give 1.5; a zero parent axis gives 0 instead of a
        // division by zero.
        _localScale = {ps.x != 0 ? lossyScale.x / ps.x : 0, ps.y != 0 ? lossyScale.y / ps.y : 0,
                       ps.z != 0 ? lossyScale.z / ps.z : 0};
    } else {
        _localPosition = position;
        _localRotation = rotation;
        _localScale = lossyScale;
    }
    MarkChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == _parent) return;
    // A loop in the tree would make the walks up through _parent endless.
    if (parent == this || (parent && parent->IsChildOf(*this)))
        throw std::logic_error("a transform cannot become a child of itself or of its descendants");
    if (parent && &parent->GetGameObject().GetScene() != &GetGameObject().GetScene())
        throw std::logic_error("a transform can only be parented within its own scene");
    // Read before relinking; afterwards the world values would be worked out from the new parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    Scene& scene = GetGameObject().GetScene();
    scene.LinkParent(*this, parent);
    if (worldPositionStays) SetWorld(position, rotation, scale);
    else MarkChanged();
    if (SceneChangeListener* listener = scene.ChangeListener()) listener->ParentChanged(*this);
    // Comes last because it can run callbacks, which then find the parent and placement settled.
    scene.SyncHierarchy(GetGameObject());
}

void Transform::SetAsFirstSibling()
{
    Scene& scene = GetGameObject().GetScene();
    if (_parent) {
        auto& siblings = _parent->_children;
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        // With C moved in [A, B, C, D] the result is [C, A, B, D]; the others keep their order.
        std::rotate(siblings.begin(), it, it + 1);
    } else {
        auto& roots = scene._roots;
        const auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        if (it != roots.end()) std::rotate(roots.begin(), it, it + 1);
    }
    scene.StructureChanged();
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name is taken with no going back: if it lacks the rest of the
        // path, a later namesake is not tried.
        for (Transform* child : current->_children) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::MarkChanged()
{
    _worldDirty = true;
    if (_physicsUsers > 0 && !_physicsDirty) {
        if (SceneChangeListener* listener = GetGameObject().GetScene().ChangeListener()) {
            // Set before the call, so a listener that takes the flag at once leaves it clear for
            // the next move.
            _physicsDirty = true;
            listener->TransformMoved(*this);
        }
    }
    // Goes on even below an already dirty transform, since a child's physics flag may have been
    // taken while its world values were still unread.
    for (Transform* child : _children) child->MarkChanged();
}

// Flags the subtree as MarkChanged does, but tells no listener.
void Transform::MarkWorldDirty()
{
    _worldDirty = true;
    for (Transform* child : _children) child->MarkWorldDirty();
}

} // namespace engine
