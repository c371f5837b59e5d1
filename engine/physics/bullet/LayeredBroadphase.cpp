/*
 * Keeps every collider as a proxy with a fattened box, and records overlapping pairs as proxies
 * are created or leave that box. Moving proxies enter their layer's tree at once, while fixed ones
 * sit in a waiting list until a search or the per-step update settles them. Pairs are only added
 * during creation and movement; calculateOverlappingPairs later drops those that have parted. The
 * trees, waiting lists and traversal stacks are shared without locks, and even queries may change
 * them by settling a layer.
 */
#include "engine/physics/bullet/LayeredBroadphase.h"

#include "engine/physics/Layers.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {

// Leaves are this much larger than their colliders on every side.
constexpr btScalar MARGIN = 0.05f;

// A collider 1 unit wide gets a leaf 1.1 wide, so it can shift by up to 0.05 along an axis before
// setAabb has to touch the tree.
btDbvtVolume Fat(const btVector3& aabbMin, const btVector3& aabbMax)
{
    const btVector3 m(MARGIN, MARGIN, MARGIN);
    return btDbvtVolume::FromMM(aabbMin - m, aabbMax + m);
}

// Adapts a callable to Bullet's tree visitor interface. It holds only a reference, so the callable
// must outlive the traversal.
template <class Visit>
struct LeafVisitor final : btDbvt::ICollide {
    Visit& Call;
    explicit LeafVisitor(Visit& call) : Call(call) {}
    void Process(const btDbvtNode* leaf) override { Call(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

} // namespace

// Both functions are asked once per proxy, in createProxy, and the answers are stored. A collider
// that changes layer or becomes movable therefore needs a new proxy. An empty `isFixed` makes
// every collider a moving one.
LayeredBroadphase::LayeredBroadphase(std::function<int(const btCollisionObject*)> layerOf,
                                     std::function<bool(const btCollisionObject*)> isFixed)
    : _layerOf(std::move(layerOf)), _isFixed(std::move(isFixed))
{
}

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
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    const int layer = _layerOf(object);
    // Layers index the arrays directly, so one outside 0 to 31 falls back to 0.
    proxy->Layer = layer >= 0 && layer < LAYERS ? layer : 0;
    proxy->Fixed = _isFixed && _isFixed(object);
    proxy->Volume = Fat(aabbMin, aabbMax);
    if (proxy->Fixed) {
        std::vector<Proxy*>& waiting = _waiting[static_cast<size_t>(proxy->Layer)];
        proxy->Waiting = static_cast<int>(waiting.size());
        waiting.push_back(proxy);
    } else {
        proxy->Leaf = _trees[static_cast<size_t>(proxy->Layer)].insert(proxy->Volume, proxy);
    }
    // The newcomer searches for the others, so a pair is found whichever side is created last. A
    // fixed proxy finds the moving ones here, and a moving one settles the fixed ones it searches.
    FindPairs(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher)
{
    auto* proxy = static_cast<Proxy*>(absProxy);
    // The pair cache holds pointers to the proxy, so its pairs must go before the proxy is
    // deleted.
    _pairs.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    if (proxy->Leaf) {
        TreeOf(*proxy).remove(proxy->Leaf);
    } else {
        std::vector<Proxy*>& waiting = _waiting[static_cast<size_t>(proxy->Layer)];
        // The last entry fills the gap and learns its new place, so removal takes constant time:
        // taking index 1 out of five moves the entry at 4 to 1. If the proxy is itself the last,
        // it is just popped.
        waiting[static_cast<size_t>(proxy->Waiting)] = waiting.back();
        waiting[static_cast<size_t>(proxy->Waiting)]->Waiting = proxy->Waiting;
        waiting.pop_back();
    }
    delete proxy;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*)
{
    auto* proxy = static_cast<Proxy*>(absProxy);
    // The exact box is stored even when the leaf stays, because getAabb and AabbTest read it.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Still inside its leaf: the tree and the pairs stay as they are.
    if (proxy->Volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) return;
    proxy->Volume = Fat(aabbMin, aabbMax);
    // A waiting proxy has no leaf to update; Settle will insert it with the volume stored here.
    if (proxy->Leaf) TreeOf(*proxy).update(proxy->Leaf, proxy->Volume);
    FindPairs(*proxy);
}

void LayeredBroadphase::FindPairs(Proxy& proxy)
{
    auto add = [&](btBroadphaseProxy* other) {
        // A moving proxy is already in its tree when it searches, so it meets itself. A pair found
        // again after a move is not doubled, as the cache returns the existing one.
        if (other != &proxy) _pairs.addOverlappingPair(&proxy, other);
    };
    LeafVisitor<decltype(add)> visitor(add);
    for (int layer = 0; layer < LAYERS; ++layer) {
        if (!Layers::Collide(proxy.Layer, layer)) continue;
        const btDbvt& moving = _trees[static_cast<size_t>(layer)];
        if (moving.m_root) moving.collideTVNoStackAlloc(moving.m_root, proxy.Volume, _stack, visitor);
        // Two fixed colliders never pair.
        if (proxy.Fixed) continue;
        // Fixed proxies never get this far, so placing many in a row leaves them all waiting and
        // they join as one batch.
        Settle(layer);
        const btDbvt& fixed = _fixed[static_cast<size_t>(layer)];
        if (fixed.m_root) fixed.collideTVNoStackAlloc(fixed.m_root, proxy.Volume, _stack, visitor);
    }
}

void LayeredBroadphase::Settle(int layer)
{
    std::vector<Proxy*>& waiting = _waiting[static_cast<size_t>(layer)];
    if (waiting.empty()) return;
    btDbvt& tree = _fixed[static_cast<size_t>(layer)];
    // In the order of the bit-reversed indices: colliders made side by side join far apart
    // in time, which keeps the tree's depth logarithmic.
    const size_t count = waiting.size();
    unsigned bits = 0;
    while ((size_t{1} << bits) < count) ++bits;
    // The loop runs to the next power of two and skips indices past the end. Five proxies use 3
    // bits and join in the order 0, 4, 2, 1, 3; a single one uses 0 bits and joins directly.
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t reversed = 0;
        for (unsigned b = 0; b < bits; ++b) reversed |= ((i >> b) & 1u) << (bits - 1 - b);
        if (reversed >= count) continue;
        Proxy* proxy = waiting[reversed];
        proxy->Leaf = tree.insert(proxy->Volume, proxy);
        proxy->Waiting = -1;
    }
    waiting.clear();
}

void LayeredBroadphase::SettleAll()
{
    for (int layer = 0; layer < LAYERS; ++layer) Settle(layer);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax)
{
    RayTest(rayFrom, rayTo, LayerMask{0xFFFFFFFFu}, rayCallback, aabbMin, aabbMax);
}

void LayeredBroadphase::RayTest(const btVector3& rayFrom, const btVector3& rayTo, LayerMask mask,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin, const btVector3& aabbMax)
{
    auto visit = [&](btBroadphaseProxy* proxy) { rayCallback.process(proxy); };
    LeafVisitor<decltype(visit)> visitor(visit);
    for (int layer = 0; layer < LAYERS; ++layer) {
        if (!mask.Contains(layer)) continue;
        // Waiting proxies are in no tree, so without this the ray would miss them.
        Settle(layer);
        for (btDbvt* tree : {&_trees[static_cast<size_t>(layer)], &_fixed[static_cast<size_t>(layer)]}) {
            // The persistent stack and the callback's precomputed inverse direction: a ray test
            // allocates nothing. The box widens the ray for swept shapes.
            if (tree->m_root)
                tree->rayTestInternal(tree->m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                      rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, _rayStack,
                                      visitor);
        }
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
        if (!mask.Contains(layer)) continue;
        Settle(layer);
        for (const btDbvt* tree : {&_trees[static_cast<size_t>(layer)], &_fixed[static_cast<size_t>(layer)]}) {
            if (tree->m_root) tree->collideTVNoStackAlloc(tree->m_root, volume, _stack, visitor);
        }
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
            // Returning true makes the cache remove the pair. The fat volumes are compared, as in
            // FindPairs, so a pair does not flicker while its colliders move within their leaves.
            return !Intersect(a->Volume, b->Volume);
        }
    } stale;
    _pairs.processAllOverlappingPairs(&stale, dispatcher);
    SettleAll();
    for (auto* trees : {&_trees, &_fixed}) {
        for (btDbvt& tree : *trees) {
            // One pass reinserts a single leaf per tree, which spreads the rebalancing over many
            // calls.
            if (tree.m_root) tree.optimizeIncremental(1);
        }
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    // With no proxies the result is an empty box at the origin. The flag keeps that origin out of
    // the bounds once there is a real volume.
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    const auto include = [&](const btDbvtVolume& volume) {
        if (!any) bounds = volume;
        else Merge(bounds, volume, bounds);
        any = true;
    };
    for (int layer = 0; layer < LAYERS; ++layer) {
        for (const btDbvt* tree : {&_trees[static_cast<size_t>(layer)], &_fixed[static_cast<size_t>(layer)]}) {
            if (tree->m_root) include(tree->m_root->volume);
        }
        // This method is const and cannot settle the lists, so waiting proxies are counted one by
        // one.
        for (const Proxy* proxy : _waiting[static_cast<size_t>(layer)]) include(proxy->Volume);
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

} // namespace engine
