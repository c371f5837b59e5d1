#include "engine/scene/Scene.h"

#include "engine/core/Time.h"
#include "engine/scene/FieldCopy.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

// Objects are deleted from the back of their lists, so the search starts there.
template <class T>
void EraseFromBack(std::vector<T*>& list, T* item)
{
    // The item must be in the list. A reverse iterator's base() lies one place after its element,
    // so the extra step lands on the element itself: for C in A, B, C the last place is erased.
    const auto it = std::find(list.rbegin(), list.rend(), item);
    list.erase(std::next(it).base());
}

} // namespace

Scene::Scene(std::string name, int buildIndex, bool live) : _name(std::move(name)), _buildIndex(buildIndex), _live(live)
{
}

Scene::~Scene()
{
    _routines.Clear();
    // Without callbacks: a scene that is left runs Unload first.
    while (!_roots.empty()) DeleteTree(*_roots.back());
    _owned.clear();
}

GameObject& Scene::CreateRaw(std::string name, Transform* parent)
{
    CheckParent(parent);
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& raw = *object;
    raw._ownerIndex = _owned.size();
    _owned.push_back(std::move(object));
    LinkParent(raw.GetTransform(), parent, true);
    return raw;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent)
{
    GameObject& object = CreateRaw(std::move(name), parent);
    SyncHierarchy(object);
    return object;
}

void Scene::CheckParent(const Transform* parent) const
{
    if (parent && &parent->GetGameObject().GetScene() != this)
        throw std::logic_error("\"" + parent->GetGameObject().Name() + "\" belongs to another scene than \"" + _name +
                               "\"");
}

void Scene::LinkParent(Transform& child, Transform* parent, bool fresh)
{
    GameObject& object = child.GetGameObject();
    if (fresh) {
        // A new object is in no list yet.
    } else if (child._parent) {
        // Searched from the end: a tree is taken apart from its last child, so that child is
        // found at once and nothing moves up.
        auto& siblings = child._parent->_children;
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), &child).base() - 1);
    } else {
        const auto it = std::find(_roots.begin(), _roots.end(), &object);
        if (it != _roots.end()) _roots.erase(it);
    }
    if (!fresh) TreeLeft(object);
    child._parent = parent;
    if (parent) parent->_children.push_back(&child);
    else _roots.push_back(&object);
    object._siblingStamp = ++_lastStamp;
    child.MarkWorldDirty();
    TreeJoined(object);
    InheritDestroyMark(object);
    // An object whose destruction has begun goes wherever it is moved; the destruction
    // looks for it by itself once it has left the tree it was found in.
    if (object._destroyStage > 0) _destroyQueue.emplace_back(&object);
}

void Scene::InheritDestroyMark(GameObject& object)
{
    // A child moved out of a dying tree loses its mark, unless it was itself asked to go; one
    // moved below a dying object gains it. The recursion carries a change down and stops where the
    // mark already agrees.
    const Transform* parent = object.GetTransform()._parent;
    const bool marked = object._destroyAsked || (parent && parent->GetGameObject()._destroyRequested);
    if (marked == object._destroyRequested) return; // its subtree agrees already
    object._destroyRequested = marked;
    for (Transform* child : object.GetTransform()._children) InheritDestroyMark(child->GetGameObject());
}

GameObject* Scene::FindObject(std::string_view name) const
{
    // _owned is not kept in creation order: DeleteTree fills a gap with the last object. Of
    // several objects with one name, the one in the lowest slot is returned.
    for (const auto& object : _owned) {
        if (object->Name() == name && !object->IsDestroyRequested()) return object.get();
    }
    return nullptr;
}

// ---- Instantiate ----------------------------------------------------------------------

GameObject& Scene::CloneTree(const GameObject& original, Transform* parent)
{
    if (parent && parent->IsChildOf(original.GetTransform())) {
        throw std::logic_error("cannot copy \"" + original.Name() + "\" into its own tree (below \"" +
                               parent->GetGameObject().Name() + "\")");
    }
    CheckParent(parent);
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;

    // Depth first: the copy of each object, then its children.
    auto cloneNode = [&](auto&& self, const GameObject& source, Transform* copyParent) -> GameObject& {
        GameObject& copy = CreateRaw(source.Name(), copyParent);
        copy._tag = source._tag;
        copy._layer = source._layer;
        copy._activeSelf = source._activeSelf;
        const Transform& st = source.GetTransform();
        Transform& ct = copy.GetTransform();
        ct._localPosition = st._localPosition;
        ct._localRotation = st._localRotation;
        ct._localScale = st._localScale;
        ct.MarkWorldDirty();
        map[&source] = &copy;
        map[&st] = &ct;
        for (const auto& component : source.Components()) {
            if (component.get() == &st) continue;
            const TypeInfo& type = component->ComponentType();
            if (!type.Create) throw std::logic_error("cannot copy component of type " + type.Name);
            Component& made = copy.Attach(type.Create());
            made._enabled = component->_enabled;
            map[component.get()] = &made;
            pairs.emplace_back(component.get(), &made);
        }
        for (Transform* child : st.Children()) self(self, child->GetGameObject(), &ct);
        return copy;
    };
    GameObject& root = cloneNode(cloneNode, original, parent);

    const std::function<Object*(Object*)> remap = [&map](Object* o) -> Object* {
        const auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [source, target] : pairs) CopyFields(*source, *target, remap);
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent)
{
    GameObject& copy = CloneTree(original, parent);
    copy.GetTransform().MarkChanged();
    SyncHierarchy(copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent)
{
    GameObject& copy = CloneTree(original, parent);
    // Placed before the sync, so that Awake and OnEnable already see the requested position.
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    SyncHierarchy(copy);
    return copy;
}

// ---- Lifecycle --------------------------------------------------------------------------

void Scene::SyncComponent(Component& c)
{
    // _enabledDispatched records whether OnEnable or OnDisable was called last, so a repeated sync
    // does nothing and the two alternate. Each flag is set before its callback, so a nested sync
    // does not run that callback again.
    GameObject& object = *c._gameObject;
    bool on = _live && object._activeInHierarchy && !object._destroyRequested && !c._destroyRequested;
    if (on && !c._awake) {
        c._awake = true;
        c.Awake();
        // Awake may have switched the object off or destroyed it; without this second look
        // OnEnable would run on an inactive object.
        on = _live && object._activeInHierarchy && !object._destroyRequested && !c._destroyRequested;
    }
    const bool enabled = on && c._enabled;
    if (enabled && !c._enabledDispatched) {
        c._enabledDispatched = true;
        c.OnEnable();
        // OnEnable may have disabled the component again. _startQueued prevents a second entry
        // when it goes off and on before the starts run.
        if (!c._started && !c._startQueued && c._enabledDispatched) {
            c._startQueued = true;
            _pendingStarts.emplace_back(&c);
        }
    } else if (!enabled && c._enabledDispatched) {
        c._enabledDispatched = false;
        c.OnDisable();
    }
}

void Scene::SettleActive(GameObject& object)
{
    const Transform* parent = object.GetTransform().Parent();
    // A child reads its parent's flag, so the parent is settled before the loop below goes down.
    // _syncPending stays set until DispatchActivation reaches the object.
    const bool active = object._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (active != object._activeInHierarchy) {
        object._activeInHierarchy = active;
        object._syncPending = true;
    }
    const Transform& t = object.GetTransform();
    for (size_t i = 0; i < t._children.size(); ++i) SettleActive(t._children[i]->GetGameObject());
}

void Scene::DispatchActivation(GameObject& object)
{
    const bool changed = object._syncPending;
    object._syncPending = false;
    for (size_t i = 0; i < object._components.size(); ++i) SyncComponent(*object._components[i]);
    if (changed && !object._activeInHierarchy) StopRoutinesOf(object);
    // The children as they are now: one that a callback moves away is synced where it lands,
    // and its siblings still get their turn.
    Transform& t = object.GetTransform();
    // One stack serves all levels of the recursion, each call cutting off its own range at the
    // end. With two children listed, the first child's three take places 2 to 4, and two remain
    // when the second is visited. Indices are used because pushes may move the storage.
    const size_t begin = _activationWalk.size();
    for (Transform* child : t._children) _activationWalk.push_back(&child->GetGameObject());
    const size_t end = _activationWalk.size();
    for (size_t i = begin; i < end; ++i) {
        GameObject& child = *_activationWalk[i];
        if (child.GetTransform()._parent != &t) continue;
        if (child._activeInHierarchy || child._syncPending) DispatchActivation(child);
    }
    _activationWalk.resize(begin);
}

void Scene::SyncHierarchy(GameObject& object)
{
    // Every flag of the tree is settled before any component hears of it, so an Awake sees its
    // children (and the rest of a scene being loaded) active already.
    SettleActive(object);
    DispatchActivation(object);
}

void Scene::StopRoutinesOf(GameObject& object)
{
    for (const auto& c : object._components) {
        if (c->HasRoutines()) _routines.StopAll(*c);
    }
}

void Scene::RunPendingStarts()
{
    while (!_pendingStarts.empty()) {
        // The batch is taken out first: components enabled by a Start are queued in the now empty
        // list and handled by the next turn of this loop.
        _startBatch.swap(_pendingStarts);
        for (Ref<Component>& ref : _startBatch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks: a component that is disabled now loses its place here and
            // must be able to queue again at its next OnEnable.
            c->_startQueued = false;
            if (c->_started || !c->_enabledDispatched || c->_destroyRequested || c->_gameObject->_destroyRequested)
                continue;
            c->_started = true;
            c->Start();
        }
        _startBatch.clear();
    }
}

namespace {

const GameObject* ParentOf(const GameObject& object)
{
    const Transform* parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

size_t DepthOf(const GameObject& object)
{
    size_t depth = 0;
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) ++depth;
    return depth;
}

} // namespace

void Scene::AppendOrder(GameObject& object, const PhaseLists& lists, bool restamp)
{
    object._inPhaseLists = true;
    // A whole rebuild stamps in tree order, so siblings' stamps grow with their places
    // whatever reordered them; a joining tree keeps the stamps it was given.
    if (restamp) object._siblingStamp = ++_lastStamp;
    if (object._updatePhases != 0) {
        for (const auto& c : object._components) {
            if (c->_phases & PHASE_FIXED_UPDATE) lists.Fixed.push_back(c.get());
            if (c->_phases & PHASE_UPDATE) lists.Update.push_back(c.get());
            if (c->_phases & PHASE_LATE_UPDATE) lists.Late.push_back(c.get());
        }
    }
    for (Transform* child : object.GetTransform()._children) AppendOrder(child->GetGameObject(), lists, restamp);
}

void Scene::RebuildOrder()
{
    _fixedUpdateOrder.clear();
    _updateOrder.clear();
    _lateUpdateOrder.clear();
    const PhaseLists lists{_fixedUpdateOrder, _updateOrder, _lateUpdateOrder};
    for (GameObject* root : _roots) AppendOrder(*root, lists, true);
    _leftOrder.clear();
    _joinedComponents.clear();
    _joinedTrees.clear();
    _orderRebuild = false;
}

bool Scene::FollowsChanges()
{
    // A template store never runs its lists; it builds them whole when asked for their lengths.
    if (!_live) _orderRebuild = true;
    return !_orderRebuild;
}

void Scene::LimitJoins()
{
    // Past this many joins one by one, one walk of the tree is cheaper.
    if (_joinedTrees.size() + _joinedComponents.size() < MAX_FOLLOWED_JOINS) return;
    _orderRebuild = true;
    _leftOrder.clear();
    _joinedComponents.clear();
    _joinedTrees.clear();
}

void Scene::TreeLeft(GameObject& object)
{
    ++_structureVersion;
    if (!FollowsChanges() || !object._inPhaseLists) return;
    // The whole subtree leaves its place and joins again where it lands.
    object._inPhaseLists = false;
    for (const auto& c : object._components) {
        if (c->_phases != 0) _leftOrder.push_back(c.get());
    }
    for (Transform* child : object.GetTransform()._children) TreeLeft(child->GetGameObject());
}

void Scene::TreeJoined(GameObject& object)
{
    ++_structureVersion;
    if (!FollowsChanges() || object._inPhaseLists) return;
    // Below an unlisted object it joins with that object's tree.
    const GameObject* parent = ParentOf(object);
    if (parent && !parent->_inPhaseLists) return;
    _joinedTrees.emplace_back(&object);
    LimitJoins();
}

void Scene::ComponentJoined(Component& component)
{
    ++_structureVersion;
    if (!FollowsChanges() || component._phases == 0 || !component._gameObject->_inPhaseLists) return;
    _joinedComponents.emplace_back(&component);
    LimitJoins();
}

void Scene::ComponentLeft(Component& component)
{
    ++_structureVersion;
    if (!FollowsChanges() || component._phases == 0 || !component._gameObject->_inPhaseLists) return;
    _leftOrder.push_back(&component);
}

bool Scene::Precedes(const GameObject& a, const GameObject& b) const
{
    // Both raised to the same depth, then to the children of their nearest common ancestor
    // (or to roots), whose stamps give the order.
    const size_t depthA = DepthOf(a);
    const size_t depthB = DepthOf(b);
    const GameObject* x = &a;
    const GameObject* y = &b;
    for (size_t d = depthA; d > depthB; --d) x = ParentOf(*x);
    for (size_t d = depthB; d > depthA; --d) y = ParentOf(*y);
    if (x == y) return depthA < depthB; // one lies below the other: the ancestor comes first
    while (ParentOf(*x) != ParentOf(*y)) {
        x = ParentOf(*x);
        y = ParentOf(*y);
    }
    return x->_siblingStamp < y->_siblingStamp;
}

void Scene::RemoveLeftComponents()
{
    if (_leftOrder.empty()) return;
    // One stable pass over each list; the pointers are only compared, some are deleted already.
    std::sort(_leftOrder.begin(), _leftOrder.end());
    const auto left = [this](Component* c) { return std::binary_search(_leftOrder.begin(), _leftOrder.end(), c); };
    for (std::vector<Component*>* list : {&_fixedUpdateOrder, &_updateOrder, &_lateUpdateOrder})
        list->erase(std::remove_if(list->begin(), list->end(), left), list->end());
    _leftOrder.clear();
}

void Scene::InsertJoinedComponent(Component& component)
{
    // A component that joined an object later listed as a whole is in already.
    const GameObject& object = *component._gameObject;
    if (!object._inPhaseLists) return;
    // After the object's own components and everything before it, before its children.
    const auto before = [&](const Component* e) {
        return e->_gameObject == &object || Precedes(*e->_gameObject, object);
    };
    const std::pair<UpdatePhases, std::vector<Component*>*> lists[] = {
        {PHASE_FIXED_UPDATE, &_fixedUpdateOrder}, {PHASE_UPDATE, &_updateOrder}, {PHASE_LATE_UPDATE, &_lateUpdateOrder}};
    for (const auto& [phase, list] : lists) {
        if (component._phases & phase)
            list->insert(std::partition_point(list->begin(), list->end(), before), &component);
    }
}

bool Scene::JoinsAtEnd(const GameObject& object) const
{
    if (ParentOf(object)) return false;
    for (auto it = _roots.rbegin(); it != _roots.rend() && *it != &object; ++it) {
        if ((*it)->_inPhaseLists) return false;
    }
    return true;
}

void Scene::InsertJoinedTree(GameObject& object)
{
    // Listed already with another joined tree, or to be listed with the unlisted one above it.
    const GameObject* parent = ParentOf(object);
    if (object._inPhaseLists || (parent && !parent->_inPhaseLists)) return;
    if (JoinsAtEnd(object)) {
        AppendOrder(object, {_fixedUpdateOrder, _updateOrder, _lateUpdateOrder}, false);
        return;
    }
    _joinFixed.clear();
    _joinUpdate.clear();
    _joinLate.clear();
    AppendOrder(object, {_joinFixed, _joinUpdate, _joinLate}, false);
    // Nothing of its tree is listed, so every entry is either before it or after its tree.
    const auto before = [&](const Component* e) { return Precedes(*e->_gameObject, object); };
    const std::pair<std::vector<Component*>*, std::vector<Component*>*> lists[] = {
        {&_joinFixed, &_fixedUpdateOrder}, {&_joinUpdate, &_updateOrder}, {&_joinLate, &_lateUpdateOrder}};
    for (const auto& [joining, list] : lists) {
        if (joining->empty()) continue;
        list->insert(std::partition_point(list->begin(), list->end(), before), joining->begin(), joining->end());
    }
}

void Scene::CheckOrder()
{
    if (!_checkPhaseLists) return;
    _checkFixed.clear();
    _checkUpdate.clear();
    _checkLate.clear();
    bool allListed = true;
    const PhaseLists lists{_checkFixed, _checkUpdate, _checkLate};
    const auto collect = [&](auto&& self, const GameObject& object) -> void {
        allListed = allListed && object._inPhaseLists;
        for (const auto& c : object._components) {
            if (c->_phases & PHASE_FIXED_UPDATE) lists.Fixed.push_back(c.get());
            if (c->_phases & PHASE_UPDATE) lists.Update.push_back(c.get());
            if (c->_phases & PHASE_LATE_UPDATE) lists.Late.push_back(c.get());
        }
        for (const Transform* child : object.GetTransform()._children) self(self, child->GetGameObject());
    };
    for (const GameObject* root : _roots) collect(collect, *root);
    if (!allListed || _checkFixed != _fixedUpdateOrder || _checkUpdate != _updateOrder || _checkLate != _lateUpdateOrder)
        throw std::logic_error("the phase lists kept step by step differ from the tree's");
}

void Scene::RefreshOrder()
{
    if (_phaseWalks != 0) return;
    if (_orderRebuild) {
        RebuildOrder();
        return;
    }
    if (_leftOrder.empty() && _joinedComponents.empty() && _joinedTrees.empty()) return;
    // What left first, so a new component at a deleted one's address is not taken out.
    RemoveLeftComponents();
    // Components before trees: one that joined an object since moved is listed with its tree.
    for (const Ref<Component>& ref : _joinedComponents) {
        if (Component* c = ref.Get()) InsertJoinedComponent(*c);
    }
    _joinedComponents.clear();
    for (const Ref<GameObject>& ref : _joinedTrees) {
        if (GameObject* object = ref.Get()) InsertJoinedTree(*object);
    }
    _joinedTrees.clear();
    CheckOrder();
}

Scene::PhaseLengths Scene::UpdatePhaseLengths()
{
    RefreshOrder();
    return {_fixedUpdateOrder.size(), _updateOrder.size(), _lateUpdateOrder.size()};
}

void Scene::RunPhase(const std::vector<Component*>& order, void (Component::*phase)())
{
    if (!_live) return;
    RefreshOrder();
    ++_phaseWalks;
    struct Done {
        int& Walks;
        ~Done() { --Walks; }
    } done{_phaseWalks};
    // Components made during the phase are not in the order yet; they have not started anyway.
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = order[i];
        // Checked at the moment of the call, because an earlier component in the same phase may
        // have disabled or destroyed this one.
        if (c->_started && c->_enabledDispatched && !c->_destroyRequested && !c->_gameObject->_destroyRequested)
            (c->*phase)();
    }
}

// ---- Destruction ------------------------------------------------------------------------

void Scene::Destroy(GameObject& object)
{
    if (object._destroyAsked) return;
    object._destroyAsked = true;
    // Queued even when an ancestor is dying, so that the object still goes if it is moved out of
    // that tree.
    _destroyQueue.emplace_back(&object);
    if (object._destroyRequested) return; // an ancestor is going: the subtree is marked already
    auto mark = [](auto&& self, GameObject& o) -> void {
        o._destroyRequested = true;
        for (Transform* child : o.GetTransform()._children) self(self, child->GetGameObject());
    };
    mark(mark, object);
}

void Scene::Destroy(GameObject& object, float delaySeconds)
{
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The due time is fixed now: a delay of 2 asked for at frame time 10 is met by the first
    // ProcessDestroyed at frame time 12 or later.
    _timedDestroys.push_back({Ref<GameObject>(&object), Time::FrameTime() + delaySeconds});
}

void Scene::Destroy(Component& component)
{
    if (&component == component._gameObject->_transform) {
        throw std::logic_error("a Transform cannot be destroyed on its own; destroy its object");
    }
    if (component._destroyRequested) return;
    component._destroyRequested = true;
    _componentDestroyQueue.emplace_back(&component);
}

void Scene::ProcessDestroyed()
{
    if (_destroying) return;
    _destroying = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{_destroying};
    PromoteTimedDestroys();
    // Callbacks may destroy more, or make objects below dying ones; round after round until
    // every object of every dying tree has been switched off and told, then all go at once.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // A round returns false once it finds no new object. Its component callbacks may still
        // have queued more components, and the outer loop comes round for those.
        while (RunDestroyRound()) {
        }
        DeleteDying();
    }
}

void Scene::PromoteTimedDestroys()
{
    if (_timedDestroys.empty()) return;
    const double now = Time::FrameTime();
    for (size_t i = 0; i < _timedDestroys.size();) {
        GameObject* target = _timedDestroys[i].Target.Get();
        // An entry whose target is gone is dropped as well. After an erase the next entry has
        // moved to place i, so i only advances past entries that stay.
        if (!target || now >= _timedDestroys[i].At) {
            if (target) Destroy(*target);
            _timedDestroys.erase(_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool Scene::RunDestroyRound()
{
    DestroyQueuedComponents();
    TakeQueuedRoots();
    // A new round number makes the earlier _destroyMark values stale, so an object is collected
    // once per round without any clearing of marks.
    ++_destroyRound;
    _dying.clear();
    for (const Ref<GameObject>& root : _dyingRoots) {
        if (GameObject* object = root.Get()) CollectDying(*object);
    }
    if (_dying.empty()) return false;
    // What is found now goes, wherever a callback moves it from here on.
    for (GameObject* object : _dying) {
        // The work takes two passes so that no object hears OnDestroy before the whole round is
        // switched off. _destroyAsked keeps InheritDestroyMark from clearing the mark if a
        // callback moves the object into a living tree.
        if (object->_destroyStage == 0) {
            object->_destroyStage = 1;
            object->_destroyAsked = true;
            SwitchOffForDestroy(*object);
        }
    }
    for (GameObject* object : _dying) {
        if (object->_destroyStage == 1) {
            object->_destroyStage = 2;
            TellDestroyed(*object);
        }
    }
    return true;
}

void Scene::DestroyQueuedComponents()
{
    if (_componentDestroyQueue.empty()) return;
    std::vector<Ref<Component>> components;
    components.swap(_componentDestroyQueue);
    for (Ref<Component>& ref : components) {
        // A component of a dying object goes with it.
        if (Component* c = ref.Get(); c && !c->_gameObject->_destroyRequested) DestroyComponentNow(*c);
    }
}

void Scene::DestroyComponentNow(Component& c)
{
    if (c._enabledDispatched) {
        c._enabledDispatched = false;
        c.OnDisable();
    }
    c.StopAllRoutines();
    if (c._awake) {
        c._awake = false;
        c.OnDestroy();
    }
    auto& list = c._gameObject->_components;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    c._gameObject->RefreshUpdatePhases();
    ComponentLeft(c);
}

void Scene::TakeQueuedRoots()
{
    for (const Ref<GameObject>& ref : _destroyQueue) {
        GameObject* object = ref.Get();
        // An object can be queued more than once, by Destroy and again by LinkParent when a
        // callback moves it; it becomes a root once.
        if (!object || object->_inDyingRoots) continue;
        object->_inDyingRoots = true;
        _dyingRoots.emplace_back(object);
    }
    _destroyQueue.clear();
}

void Scene::CollectDying(GameObject& object)
{
    if (object._destroyMark == _destroyRound) return; // below another dying root as well
    object._destroyMark = _destroyRound;
    // Objects already told are not listed again, yet their children are still visited, since a
    // callback may have made or moved objects below them.
    if (object._destroyStage < 2) _dying.push_back(&object);
    for (Transform* child : object.GetTransform()._children) CollectDying(child->GetGameObject());
}

void Scene::SwitchOffForDestroy(GameObject& object)
{
    // Components added by these callbacks never woke: the object was dying already.
    const size_t count = object._components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *object._components[i];
        if (c._enabledDispatched) {
            c._enabledDispatched = false;
            c.OnDisable();
        }
    }
    StopRoutinesOf(object);
}

void Scene::TellDestroyed(GameObject& object)
{
    const size_t count = object._components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *object._components[i];
        if (c._awake) {
            c._awake = false;
            c.OnDestroy();
        }
    }
}

void Scene::DeleteDying()
{
    // A dying root may lie below another one; deleting that one deleted it too. Last first,
    // so that leaving a scene takes its roots off the end of the list.
    for (auto it = _dyingRoots.rbegin(); it != _dyingRoots.rend(); ++it) {
        if (GameObject* object = it->Get()) DeleteTree(*object);
    }
    _dyingRoots.clear();
}

void Scene::DeleteTree(GameObject& object)
{
    ++_structureVersion;
    Transform& t = object.GetTransform();
    while (!t._children.empty()) DeleteTree(t._children.back()->GetGameObject());
    if (t._parent) {
        EraseFromBack(t._parent->_children, &t);
        t._parent = nullptr;
    } else {
        EraseFromBack(_roots, &object);
    }
    if (object._inPhaseLists) {
        for (const auto& c : object._components) ComponentLeft(*c);
    }
    const size_t index = object._ownerIndex;
    std::unique_ptr<GameObject> owned = std::move(_owned[index]);
    if (index + 1 != _owned.size()) {
        _owned[index] = std::move(_owned.back());
        _owned[index]->_ownerIndex = index;
    }
    _owned.pop_back();
}

void Scene::Unload()
{
    // The callback or routine that asked would be deleted under its own feet; a scene switch
    // (SceneManager) waits for the frame's end instead.
    if (_destroying || _routines.Stepping())
        throw std::logic_error("a scene cannot be left from inside its own destruction or one of its routines");
    for (int round = 0; !_roots.empty(); ++round) {
        // Rounds 0 to 63 run with the scene live. From round 64 on SyncComponent wakes nothing, so
        // what callbacks still make has no callbacks of its own and the loop runs out.
        if (round == MAX_UNLOAD_ROUNDS) _live = false;
        for (size_t i = 0; i < _roots.size(); ++i) Destroy(*_roots[i]);
        ProcessDestroyed();
    }
    _live = false;
    _routines.Clear();
    _pendingStarts.clear();
    _timedDestroys.clear();
}

} // namespace engine
