#pragma once

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Owns the objects of one scene and runs their lifecycle. A live scene calls its
// components; the template store is a scene that never does (its objects are copied, not run).
class Scene {
public:
    Scene(std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLive() const { return _live; }

    // A new empty object (only a Transform), active, at the end of `parent`'s children or of
    // the roots.
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A copy of `original` and everything below it (from any scene, templates included),
    // with references inside the copied tree pointed at the copies. The copy's local
    // placement is the original's, relative to `parent` (none: the scene root). Awake and
    // OnEnable of the copy run before this returns.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same, placed at a world position and rotation.
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    // For loaders that build a whole tree first: objects made without waking them. The
    // loader calls SyncHierarchy on each finished root, which runs Awake and OnEnable.
    GameObject& CreateUnsynced(std::string name, Transform* parent) { return CreateRaw(std::move(name), parent); }
    GameObject& InstantiateUnsynced(const GameObject& original, Transform* parent) { return CloneTree(original, parent); }

    const std::vector<GameObject*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _owned.size(); }

    // Destruction takes effect at the end of the current frame step; children go with their
    // parent. With a delay, after that many seconds of game time.
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, float delaySeconds);
    void Destroy(Component& component);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (GameObject* root : _roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (GameObject* root : _roots) root->GetComponentsInChildren<T>(out, includeInactive);
    }
    GameObject* FindObject(std::string_view name) const;

    // Frame phases, called by the frame loop.
    void RunPendingStarts();
    void RunFixedUpdate() { RunPhase(&Component::FixedUpdate); }
    void RunUpdate() { RunPhase(&Component::Update); }
    void RunLateUpdate() { RunPhase(&Component::LateUpdate); }
    void RunRoutines() { _routines.Resume(); }
    void ProcessDestroyed();
    // Destroys every object, with OnDisable and OnDestroy (leaving the scene).
    void Unload();

    RoutineScheduler& Routines() { return _routines; }

    // Called by objects when their activation or components change.
    void SyncHierarchy(GameObject& object);
    // Sets the active-in-hierarchy flags of a tree without calling anything (a loader settles
    // every root first, then syncs them one by one).
    void SettleActive(GameObject& object);
    void SyncComponent(Component& component);
    void StructureChanged() { ++_structureVersion; }

private:
    friend class Transform;
    friend class GameObject;

    GameObject& CreateRaw(std::string name, Transform* parent);
    GameObject& CloneTree(const GameObject& original, Transform* parent);
    void LinkParent(Transform& child, Transform* parent);
    void RunPhase(void (Component::*phase)());
    void RebuildOrder();
    void AppendOrder(GameObject& object);
    void DispatchActivation(GameObject& object);
    void DestroyTree(GameObject& object);
    void DisableTree(GameObject& object);
    void NotifyDestroyed(GameObject& object);
    void DeleteTree(GameObject& object);
    void DestroyComponentNow(Component& component);
    void StopRoutinesOf(GameObject& object);

    std::string _name;
    int _buildIndex;
    bool _live;
    std::vector<std::unique_ptr<GameObject>> _owned;
    std::vector<GameObject*> _roots;
    RoutineScheduler _routines;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _startBatch;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    struct TimedDestroy {
        Ref<GameObject> Target;
        double At;
    };
    std::vector<TimedDestroy> _timedDestroys;
    std::vector<Component*> _order;
    uint64_t _structureVersion = 1;
    uint64_t _orderVersion = 0;
    bool _inPhase = false;
};

} // namespace engine
