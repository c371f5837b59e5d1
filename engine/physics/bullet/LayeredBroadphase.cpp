#include "engine/physics/bullet/LayeredBroadphase.h"

#include "engine/physics/Layers.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {

// Leaves are this much larger than their colliders on every side.
constexpr btScalar MARGIN = 0.05f;

btDbvtVolume Fat(const btVector3& aabbMin, const btVector3& aabbMax)
{
    const btVector3 m(MARGIN, MARGIN, MARGIN);
    return btDbvtVolume::FromMM(aabbMin - m, aabbMax + m);
}

template <class Visit>
struct LeafVisitor final : btDbvt::ICollide {
    Visit& Call;
    explicit LeafVisitor(Visit& call) : Call(call) {}
    void Process(const btDbvtNode* leaf) override { Call(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

} // namespace

LayeredBroadphase::LayeredBroadphase(std::function<int(const btCollisionObject*)> layerOf) : _layerOf(std::move(layerOf)) {}

LayeredBroadphase::~LayeredBroadphase() = default;

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                  int collisionFilterGroup, int collisionFilterMask, btDispatcher*)
{
    auto* proxy = new Proxy();
    proxy->m_clientObject = userPtr;
    proxy->m_collisionFilterGroup = collisionFilterGroup;
    proxy->m_collisionFilterMask = collisionFilterMask;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->m_uniqueId = _nextId++;
    const int layer = _layerOf(static_cast<const btCollisionObject*>(userPtr));
    proxy->Layer = layer >= 0 && layer < LAYERS ? layer : 0;
    proxy->Leaf = _trees[static_cast<size_t>(proxy->Layer)].insert(Fat(aabbMin, aabbMax), proxy);
    FindPairs(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher)
{
    auto* proxy = static_cast<Proxy*>(absProxy);
    _pairs.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    _trees[static_cast<size_t>(proxy->Layer)].remove(proxy->Leaf);
    delete proxy;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*)
{
    auto* proxy = static_cast<Proxy*>(absProxy);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Still inside its leaf: the tree and the pairs stay as they are.
    if (proxy->Leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) return;
    btDbvtVolume fat = Fat(aabbMin, aabbMax);
    _trees[static_cast<size_t>(proxy->Layer)].update(proxy->Leaf, fat);
    FindPairs(*proxy);
}

void LayeredBroadphase::FindPairs(Proxy& proxy)
{
    auto add = [&](btBroadphaseProxy* other) {
        if (other != &proxy) _pairs.addOverlappingPair(&proxy, other);
    };
    LeafVisitor<decltype(add)> visitor(add);
    for (int layer = 0; layer < LAYERS; ++layer) {
        const btDbvt& tree = _trees[static_cast<size_t>(layer)];
        if (!tree.m_root || !Layers::Collide(proxy.Layer, layer)) continue;
        tree.collideTVNoStackAlloc(tree.m_root, proxy.Leaf->volume, _stack, visitor);
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3&, const btVector3&)
{
    auto visit = [&](btBroadphaseProxy* proxy) { rayCallback.process(proxy); };
    LeafVisitor<decltype(visit)> visitor(visit);
    for (const btDbvt& tree : _trees) {
        if (tree.m_root) btDbvt::rayTest(tree.m_root, rayFrom, rayTo, visitor);
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback)
{
    AabbTest(aabbMin, aabbMax, LayerMask{0xFFFFFFFFu}, callback);
}

void LayeredBroadphase::AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, LayerMask mask,
                                 btBroadphaseAabbCallback& callback)
{
    auto visit = [&](btBroadphaseProxy* proxy) {
        // The leaves are fat; the callback gets only colliders whose own box overlaps.
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, proxy->m_aabbMin, proxy->m_aabbMax)) callback.process(proxy);
    };
    LeafVisitor<decltype(visit)> visitor(visit);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (int layer = 0; layer < LAYERS; ++layer) {
        const btDbvt& tree = _trees[static_cast<size_t>(layer)];
        if (tree.m_root && mask.Contains(layer)) tree.collideTVNoStackAlloc(tree.m_root, volume, _stack, visitor);
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    // Pairs whose leaves stopped overlapping go.
    struct Stale final : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override
        {
            const auto* a = static_cast<Proxy*>(pair.m_pProxy0);
            const auto* b = static_cast<Proxy*>(pair.m_pProxy1);
            return !Intersect(a->Leaf->volume, b->Leaf->volume);
        }
    } stale;
    _pairs.processAllOverlappingPairs(&stale, dispatcher);
    for (btDbvt& tree : _trees) {
        if (tree.m_root) tree.optimizeIncremental(1);
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const btDbvt& tree : _trees) {
        if (!tree.m_root) continue;
        if (!any) bounds = tree.m_root->volume;
        else Merge(bounds, tree.m_root->volume, bounds);
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

} // namespace engine
