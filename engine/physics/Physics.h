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
    static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                             LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().OverlapSphere(center, radius, results, mask);
    }
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                          std::span<Collider*> results, LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().OverlapBox(center, halfExtents, rotation, results, mask);
    }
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
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, Collider** results,
                          int capacity, LayerMask mask = AllLayers())
    {
        return OverlapBox(center, halfExtents, rotation, Buffer(results, capacity), mask);
    }
    static int OverlapCapsule(const Vec3& a, const Vec3& b, float radius, Collider** results, int capacity,
                              LayerMask mask = AllLayers())
    {
        return OverlapCapsule(a, b, radius, Buffer(results, capacity), mask);
    }
    static bool CheckSphere(const Vec3& center, float radius, LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().CheckSphere(center, radius, mask);
    }
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = AllLayers())
    {
        return PhysicsWorld::Instance().Raycast(origin, direction, hit, maxDistance, mask);
    }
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
