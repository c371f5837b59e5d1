/*
 * Keeps collider settings and the physics world's copy of them in step. Enabling adds the collider
 * to the current world and disabling removes it, while the setters store their value and go
 * through ShapeChanged, which asks for a refresh only when the collider has a backend record.
 * GetWorldShape combines the settings with the object's transform into a box, sphere or capsule in
 * world space.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

TW_REGISTER_COMPONENT(BoxCollider)
TW_REGISTER_COMPONENT(SphereCollider)
TW_REGISTER_COMPONENT(CapsuleCollider)

Collider::~Collider()
{
    // Deleted without being switched off (a scene torn down whole): nobody is told.
    if (_backend && PhysicsWorld::Current()) PhysicsWorld::Current()->Forget(*this);
}

void Collider::SetTrigger(bool trigger)
{
    // Setting the same flag again costs no refresh; the other setters refresh without comparing.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center)
{
    _center = center;
    ShapeChanged();
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> material)
{
    _material = std::move(material);
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    if (_backend && PhysicsWorld::Current()) PhysicsWorld::Current()->Refresh(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

void Collider::Reflect(Fields& f)
{
    f("isTrigger", _isTrigger);
    f("center", _center);
    f("material", _material);
}

void Collider::OnEnable()
{
    if (PhysicsWorld::Current()) PhysicsWorld::Current()->Add(*this);
}

void Collider::OnDisable()
{
    if (PhysicsWorld::Current()) PhysicsWorld::Current()->Remove(*this);
}

namespace {
Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

WorldShape Collider::GetWorldShape() const
{
    const Transform& t = GetTransform();
    // Sizes use the absolute scale so that mirroring never makes them negative, while the centre
    // below keeps the sign. With an x scale of -2, a centre at x 1 is offset by -2 before
    // rotation, and a box of width 1 still gets a half width of 1.
    const Vec3 scale = Abs(t.LossyScale());
    const Quat rotation = t.Rotation();
    const Vec3 center = t.Position() + rotation * Vec3::Scale(_center, t.LossyScale());
    if (const auto* box = ComponentCast<const BoxCollider>(this))
        return WorldShape::Box(center, Vec3::Scale(Abs(box->Size()), scale) * 0.5f, rotation);
    // A sphere can't stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    if (const auto* sphere = ComponentCast<const SphereCollider>(this))
        return WorldShape::Sphere(center, std::fabs(sphere->Radius()) * std::max({scale.x, scale.y, scale.z}));
    // The cast relies on the capsule being the only type left after the two checks; another
    // collider type needs its own branch above.
    const auto& capsule = static_cast<const CapsuleCollider&>(*this);
    const int axis = std::clamp(capsule.Direction(), 0, 2);
    // These are the two axes across the capsule: for direction 1 they are 2 and 0.
    const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::fabs(capsule.Radius()) * radialScale;
    // Distance from the middle to each cap's centre: height 2 and radius 0.5 at scale 1 give 1 -
    // 0.5 = 0.5. If the caps alone are taller than the height, it stays 0 and both ends meet in
    // one point, which leaves a sphere.
    const float half = std::max(0.0f, std::fabs(capsule.Height()) * scale[axis] * 0.5f - radius);
    Vec3 localAxis;
    localAxis[axis] = 1.0f;
    const Vec3 along = rotation * localAxis * half;
    return WorldShape::Capsule(center - along, center + along, radius);
}

void BoxCollider::SetSize(const Vec3& size)
{
    _size = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("size", _size).Min(0);
}

void SphereCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("radius", _radius).Min(0);
}

void CapsuleCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("radius", _radius).Min(0);
    f("height", _height).Min(0);
    f("direction", _direction).Range(0, 2); // X, Y or Z
}

} // namespace engine
