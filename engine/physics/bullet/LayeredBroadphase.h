#pragma once

// Inside the physics backend only: it speaks Bullet.
#include "engine/scene/LayerMask.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionObject;

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Bullet's broadphase, with bounding-volume trees per layer. A moving collider looks for
// pairs only in the trees of the layers its own layer collides with, so a crowd of colliders
// on a layer that does not collide with itself (mobs swarming the player) costs nothing
// among themselves; queries with a layer mask visit only the trees in the mask. Leaves are
// kept a little larger than their colliders, so small moves change no tree and no pair.
//
// Fixed colliders (those without a rigid body) never pair with each other, so each layer
// keeps them in a tree of their own that a fixed collider's pair search skips. They join
// that tree when it is next searched, all at once and in a scattered order: a level that
// places thousands of cells row by row in one frame gets a balanced tree instead of one as
// deep as a row is long, and building it stays linear in the cells.
class LayeredBroadphase final : public btBroadphaseInterface {
public:
    // One pair of trees (fixed and moving) per layer.
    static constexpr int LAYERS = 32;

    // `layerOf` gives the layer of a collision object (the client object of a proxy), and
    // `isFixed` whether it is a fixed collider that can only pair with moving ones.
    LayeredBroadphase(std::function<int(const btCollisionObject*)> layerOf,
                      std::function<bool(const btCollisionObject*)> isFixed);
    ~LayeredBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    // The same, visiting only the layers in `mask`; `rayCallback` has its inverse direction,
    // signs and length set, as Bullet's world ray test sets them.
    void RayTest(const btVector3& rayFrom, const btVector3& rayTo, LayerMask mask, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0));
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    // The same, visiting only the layers in `mask`.
    void AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, LayerMask mask, btBroadphaseAabbCallback& callback);
    // Drops the pairs whose leaves no longer overlap and keeps the trees balanced.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher*) override {}
    void printStats() override {}

private:
    struct Proxy : btBroadphaseProxy {
        btDbvtNode* Leaf = nullptr; // none while a fixed proxy waits to join its tree
        btDbvtVolume Volume;        // the (fat) volume of its leaf
        int Layer = 0;
        bool Fixed = false;
        int Waiting = -1; // its place in the layer's waiting list
    };

    void FindPairs(Proxy& proxy);
    btDbvt& TreeOf(const Proxy& proxy) { return (proxy.Fixed ? _fixed : _trees)[static_cast<size_t>(proxy.Layer)]; }
    // Puts the waiting fixed proxies of a layer (or of every layer) into its tree.
    void Settle(int layer);
    void SettleAll();

    std::function<int(const btCollisionObject*)> _layerOf;
    std::function<bool(const btCollisionObject*)> _isFixed;
    std::array<btDbvt, LAYERS> _trees;
    std::array<btDbvt, LAYERS> _fixed;
    std::array<std::vector<Proxy*>, LAYERS> _waiting;
    btHashedOverlappingPairCache _pairs;
    btAlignedObjectArray<const btDbvtNode*> _stack;
    // Kept apart from `_stack`: a ray's callback may start an overlap query.
    btAlignedObjectArray<const btDbvtNode*> _rayStack;
    int _nextId = 1;
};

} // namespace engine
