#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>
#include <span>

namespace engine {

// Queries on the running scene's physics world (see PhysicsWorld for what they find);
// std::logic_error without a world. Safe inside any callback, contact callbacks included.
class Physics {
public:
    // Colliders on `mask` that touch or overlap a sphere of `radius` metres at world `center`,
    // into `results` (at most results.size()), in creation order; returns how many.
    static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                             LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().OverlapSphere(center, radius, results, mask);
    }
    // The same for a box of `halfExtents` metres at world `center`, turned by `rotation`.
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                          std::span<Collider*> results, LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().OverlapBox(center, halfExtents, rotation, results, mask);
    }
    // The same for a capsule between the centres `a` and `b` (world, metres) of its end spheres.
    static int OverlapCapsule(const Vec3& a, const Vec3& b, float radius, std::span<Collider*> results,
                              LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().OverlapCapsule(a, b, radius, results, mask);
    }
    // The same into the first `capacity` places of `results`.
    static int OverlapSphere(const Vec3& center, float radius, Collider** results, int capacity,
                             LayerMask mask = AllLayers())
    {
        return OverlapSphere(center, radius, Buffer(results, capacity), mask);
    }
    // The same into the first `capacity` places of `results` (0 or less: none).
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, Collider** results,
                          int capacity, LayerMask mask = AllLayers())
    {
        return OverlapBox(center, halfExtents, rotation, Buffer(results, capacity), mask);
    }
    // The same into the first `capacity` places of `results` (0 or less: none).
    static int OverlapCapsule(const Vec3& a, const Vec3& b, float radius, Collider** results, int capacity,
                              LayerMask mask = AllLayers())
    {
        return OverlapCapsule(a, b, radius, Buffer(results, capacity), mask);
    }
    // Whether any collider on `mask` touches the sphere (world, metres).
    static bool CheckSphere(const Vec3& center, float radius, LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().CheckSphere(center, radius, mask);
    }
    // The first collider on `mask` along the ray from world `origin` within `maxDistance`
    // metres (infinite by default); `hit` is set only when it returns true. A zero direction
    // hits nothing.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().Raycast(origin, direction, hit, maxDistance, mask);
    }
    // All 32 layers.
    static constexpr LayerMask AllLayers() { return LayerMask{0xFFFFFFFFu}; }
    // Every layer but the one that rays ignore.
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask{~(1u << 2)}; }

private:
    static std::span<Collider*> Buffer(Collider** results, int capacity)
    {
        return {results, static_cast<size_t>(std::max(capacity, 0))};
    }
};

} // namespace engine
