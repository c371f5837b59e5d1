#pragma once

#include "engine/object/Ref.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneChangeListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Owns the objects of one scene and runs their lifecycle. A live scene calls its
// components; the template store is a scene that never does (its objects are copied, not run).
//
// Any callback may change the tree: create, copy, reparent, switch on or off and destroy
// objects and components. The scene walks what it had when a walk began and checks each
// step against the tree as it is, so such changes never make another component miss its
// call. Objects are deleted only at the end of a frame step (ProcessDestroyed), never while a
// callback runs, so a raw pointer stays good for the rest of the call it was found in.
class Scene {
public:
    // An empty scene; `live` false for a template store, whose objects are never woken.
    Scene(std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene file's name without ".json", or the name given to an empty scene.
    const std::string& Name() const { return _name; }
    // Its place in the build list; -1 for scenes made in code.
    int BuildIndex() const { return _buildIndex; }
    // False for the template store: its components get no calls and start no routines.
    bool IsLive() const { return _live; }

    // A new empty object (only a Transform), active, at the end of `parent`'s children or of
    // the roots. `parent` must belong to this scene.
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A copy of `original` and everything below it (from any scene, templates included),
    // with references inside the copied tree pointed at the copies. The copy's local
    // placement is the original's, relative to `parent` (none: the scene root). Awake and
    // OnEnable of the copy run before this returns. std::logic_error when `parent` lies
    // inside the tree being copied (the copy would have to contain itself) or in another scene.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same, placed at a world position (metres) and rotation.
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    // For loaders that build a whole tree first: objects made without waking them. The
    // loader calls SyncHierarchy on each finished root, which runs Awake and OnEnable.
    GameObject& CreateUnsynced(std::string name, Transform* parent) { return CreateRaw(std::move(name), parent); }
    // A copy made without waking it; the loader syncs it.
    GameObject& InstantiateUnsynced(const GameObject& original, Transform* parent) { return CloneTree(original, parent); }

    // The objects without a parent, in creation order (a reparented object goes to the end).
    const std::vector<GameObject*>& Roots() const { return _roots; }
    // Objects owned now, also those to be destroyed at the end of the frame.
    size_t ObjectCount() const { return _owned.size(); }

    // Destruction takes effect at the end of the current frame step, in ProcessDestroyed;
    // until then IsDestroyRequested() is true and the object gets no more updates. Its
    // children go with it: those below it when the destruction runs, so a child moved
    // elsewhere before then lives on, and one moved in goes too. With a delay, after that
    // many seconds of game time. Destroying what is already going does nothing.
    void Destroy(GameObject& object);
    // `delaySeconds` of game time (0 or less: this frame step); the delay starts now.
    void Destroy(GameObject& object, float delaySeconds);
    // std::logic_error for a Transform: destroy its object instead.
    void Destroy(Component& component);

    // The first T in the tree, roots in order, depth first; inactive ones only when asked.
    // Objects being destroyed are found too.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (GameObject* root : _roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    // Appends every T in the tree to `out`, in the same order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (GameObject* root : _roots) root->GetComponentsInChildren<T>(out, includeInactive);
    }
    // The first object of that name that is not being destroyed, or none.
    GameObject* FindObject(std::string_view name) const;

    // Frame phases, called by the frame loop. Each phase calls the components that were in
    // the tree when it began and whose type overrides its method, in tree order; what is made
    // during a phase starts later.
    void RunPendingStarts();
    // Calls FixedUpdate on the running components, once per fixed step.
    void RunFixedUpdate() { RunPhase(_fixedUpdateOrder, &Component::FixedUpdate); }
    // Calls Update on the running components.
    void RunUpdate() { RunPhase(_updateOrder, &Component::Update); }
    // Calls LateUpdate on the running components.
    void RunLateUpdate() { RunPhase(_lateUpdateOrder, &Component::LateUpdate); }
    // Steps the routines whose wait is over (RoutineScheduler::Resume); errors are rethrown.
    void RunRoutines() { _routines.Resume(); }
    // The end of a frame step: every object whose destruction is due is switched off (every
    // OnDisable of every such tree first), then told (OnDestroy, parents first), then
    // deleted. What those callbacks destroy or make below a dying object goes in the same
    // step. Does nothing when called from inside its own callbacks.
    void ProcessDestroyed();
    // Destroys every object, with OnDisable and OnDestroy (leaving the scene), also objects
    // made by those callbacks; after that the scene is empty and wakes nothing more.
    // std::logic_error from inside its destruction or one of its routines: switch scenes
    // through SceneManager, which waits for the frame's end.
    void Unload();

    // The scene's scheduler; components start routines through Component::StartRoutine.
    RoutineScheduler& Routines() { return _routines; }
    // Who hears of moved transforms, new parents and layers (the physics world); none by
    // default. The listener must outlive the scene's objects.
    void SetChangeListener(SceneChangeListener* listener) { _changeListener = listener; }
    // The listener, or nullptr.
    SceneChangeListener* ChangeListener() const { return _changeListener; }

    // How many components each update phase walks over the tree as it is now: those whose
    // type has work in it, whether or not they are running. Asked from inside a phase, the
    // lists that phase began with.
    struct PhaseLengths {
        // Components in the FixedUpdate list.
        size_t FixedUpdate = 0;
        // Components in the Update list.
        size_t Update = 0;
        // Components in the LateUpdate list.
        size_t LateUpdate = 0;
    };
    // Refreshes the lists first when the tree changed (outside a phase).
    PhaseLengths UpdatePhaseLengths();

    // Called by objects when their activation or components change.
    void SyncHierarchy(GameObject& object);
    // Sets the active-in-hierarchy flags of a tree without calling anything (a loader settles
    // every root first, then syncs them one by one).
    void SettleActive(GameObject& object);
    // Brings one component in line with its flags: Awake, OnEnable, OnDisable as due.
    void SyncComponent(Component& component);
    // The tree's order changed in a way the scene does not follow step by step (siblings
    // reordered): the phase lists are rebuilt from the whole tree before the next phase.
    void StructureChanged()
    {
        ++_structureVersion;
        _orderRebuild = true;
    }
    // Grows whenever an object is made, deleted or moved in the tree, or gains or loses a
    // component: what was learnt from walking the tree holds while it stays the same.
    uint64_t StructureVersion() const { return _structureVersion; }
    // When on, every time the phase lists are brought up to date step by step they are
    // compared with lists built from the whole tree, and a difference is a std::logic_error.
    // For tests: it costs a walk of the tree each time.
    void SetCheckPhaseLists(bool on) { _checkPhaseLists = on; }

private:
    friend class Transform;
    friend class GameObject;

    // After this many rounds of leaving, objects made by the leaving scene's callbacks are no
    // longer woken, so a callback that always makes another cannot keep the scene alive.
    static constexpr int MAX_UNLOAD_ROUNDS = 64;
    // Trees and components joining the phase lists one by one before a whole rebuild is cheaper.
    static constexpr size_t MAX_FOLLOWED_JOINS = 256;

    GameObject& CreateRaw(std::string name, Transform* parent);
    GameObject& CloneTree(const GameObject& original, Transform* parent);
    void CheckParent(const Transform* parent) const;
    void LinkParent(Transform& child, Transform* parent, bool fresh = false);
    void InheritDestroyMark(GameObject& object);
    void RunPhase(const std::vector<Component*>& order, void (Component::*phase)());
    struct PhaseLists {
        std::vector<Component*>& Fixed;
        std::vector<Component*>& Update;
        std::vector<Component*>& Late;
    };
    void RefreshOrder();
    void RebuildOrder();
    void AppendOrder(GameObject& object, const PhaseLists& lists, bool restamp);
    bool FollowsChanges();
    void LimitJoins();
    void TreeJoined(GameObject& object);
    void TreeLeft(GameObject& object);
    void ComponentJoined(Component& component);
    void ComponentLeft(Component& component);
    void RemoveLeftComponents();
    void InsertJoinedComponent(Component& component);
    void InsertJoinedTree(GameObject& object);
    bool JoinsAtEnd(const GameObject& object) const;
    bool Precedes(const GameObject& a, const GameObject& b) const;
    void CheckOrder();
    void DispatchActivation(GameObject& object);
    void StopRoutinesOf(GameObject& object);

    void PromoteTimedDestroys();
    void DestroyQueuedComponents();
    void DestroyComponentNow(Component& component);
    bool RunDestroyRound();
    void TakeQueuedRoots();
    void CollectDying(GameObject& object);
    void SwitchOffForDestroy(GameObject& object);
    void TellDestroyed(GameObject& object);
    void DeleteDying();
    void DeleteTree(GameObject& object);

    std::string _name;
    int _buildIndex;
    bool _live;
    std::vector<std::unique_ptr<GameObject>> _owned;
    std::vector<GameObject*> _roots;
    RoutineScheduler _routines;
    SceneChangeListener* _changeListener = nullptr;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _startBatch;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    struct TimedDestroy {
        Ref<GameObject> Target;
        double At;
    };
    std::vector<TimedDestroy> _timedDestroys;
    // The frame's destruction: the trees being destroyed and the objects of one round.
    std::vector<Ref<GameObject>> _dyingRoots;
    std::vector<GameObject*> _dying;
    uint32_t _destroyRound = 0;
    bool _destroying = false;
    // Children of the objects being woken, walked as they were when the walk began.
    std::vector<GameObject*> _activationWalk;
    // The components of each update phase, in tree order: a component is in the list of each
    // phase its type overrides. Under crowds the tree changes nearly every frame, so the lists
    // follow the changes instead of being rebuilt: the components that left are taken out in
    // one pass, and each tree or component that joined is put in at its place, found by a
    // binary search in tree order (at the end, for a new last root). An object is "listed"
    // once its components are in the lists; an unlisted object's whole subtree is unlisted,
    // and the topmost unlisted object of each such subtree is in _joinedTrees.
    std::vector<Component*> _fixedUpdateOrder;
    std::vector<Component*> _updateOrder;
    std::vector<Component*> _lateUpdateOrder;
    std::vector<Component*> _leftOrder;       // listed components deleted or moved since
    std::vector<Ref<Component>> _joinedComponents; // added to listed objects since
    std::vector<Ref<GameObject>> _joinedTrees;  // trees made or moved since, topmost first
    std::vector<Component*> _joinFixed, _joinUpdate, _joinLate; // one joining tree's entries
    std::vector<Component*> _checkFixed, _checkUpdate, _checkLate;
    uint64_t _lastStamp = 0; // sibling order: an object's stamp grows with its place among its siblings
    bool _orderRebuild = true;
    uint64_t _structureVersion = 0; // see StructureVersion
    bool _checkPhaseLists = false;
    int _phaseWalks = 0; // phases walking the lists now, which must not change under them
};

} // namespace engine
