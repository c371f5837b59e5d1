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
    LinkParent(raw.GetTransform(), parent);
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

void Scene::LinkParent(Transform& child, Transform* parent)
{
    GameObject& object = child.GetGameObject();
    if (child._parent) {
        // Searched from the end: a tree is taken apart from its last child, so that child is
        // found at once and nothing moves up.
        auto& siblings = child._parent->_children;
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), &child).base() - 1);
    } else {
        const auto it = std::find(_roots.begin(), _roots.end(), &object);
        if (it != _roots.end()) _roots.erase(it);
    }
    child._parent = parent;
    if (parent) parent->_children.push_back(&child);
    else _roots.push_back(&object);
    child.MarkWorldDirty();
    StructureChanged();
    InheritDestroyMark(object);
    // An object whose destruction has begun goes wherever it is moved; the destruction
    // looks for it by itself once it has left the tree it was found in.
    if (object._destroyStage > 0) _destroyQueue.emplace_back(&object);
}

void Scene::InheritDestroyMark(GameObject& object)
{
    const Transform* parent = object.GetTransform()._parent;
    const bool marked = object._destroyAsked || (parent && parent->GetGameObject()._destroyRequested);
    if (marked == object._destroyRequested) return; // its subtree agrees already
    object._destroyRequested = marked;
    for (Transform* child : object.GetTransform()._children) InheritDestroyMark(child->GetGameObject());
}

GameObject* Scene::FindObject(std::string_view name) const
{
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
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    SyncHierarchy(copy);
    return copy;
}

// ---- Lifecycle --------------------------------------------------------------------------

void Scene::SyncComponent(Component& c)
{
    GameObject& object = *c._gameObject;
    bool on = _live && object._activeInHierarchy && !object._destroyRequested && !c._destroyRequested;
    if (on && !c._awake) {
        c._awake = true;
        c.Awake();
        on = _live && object._activeInHierarchy && !object._destroyRequested && !c._destroyRequested;
    }
    const bool enabled = on && c._enabled;
    if (enabled && !c._enabledDispatched) {
        c._enabledDispatched = true;
        c.OnEnable();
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
        _startBatch.swap(_pendingStarts);
        for (Ref<Component>& ref : _startBatch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || !c->_enabledDispatched || c->_destroyRequested || c->_gameObject->_destroyRequested)
                continue;
            c->_started = true;
            c->Start();
        }
        _startBatch.clear();
    }
}

void Scene::AppendOrder(GameObject& object)
{
    if (object._updatePhases != 0) {
        for (const auto& c : object._components) {
            if (c->_phases & PHASE_FIXED_UPDATE) _fixedUpdateOrder.push_back(c.get());
            if (c->_phases & PHASE_UPDATE) _updateOrder.push_back(c.get());
            if (c->_phases & PHASE_LATE_UPDATE) _lateUpdateOrder.push_back(c.get());
        }
    }
    for (Transform* child : object.GetTransform()._children) AppendOrder(child->GetGameObject());
}

void Scene::RebuildOrder()
{
    _fixedUpdateOrder.clear();
    _updateOrder.clear();
    _lateUpdateOrder.clear();
    for (GameObject* root : _roots) AppendOrder(*root);
    _orderVersion = _structureVersion;
}

void Scene::RefreshOrder()
{
    if (_orderVersion != _structureVersion && _phaseWalks == 0) RebuildOrder();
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
        if (c->_started && c->_enabledDispatched && !c->_destroyRequested && !c->_gameObject->_destroyRequested)
            (c->*phase)();
    }
}

// ---- Destruction ------------------------------------------------------------------------

void Scene::Destroy(GameObject& object)
{
    if (object._destroyAsked) return;
    object._destroyAsked = true;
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
    ++_destroyRound;
    _dying.clear();
    for (const Ref<GameObject>& root : _dyingRoots) {
        if (GameObject* object = root.Get()) CollectDying(*object);
    }
    if (_dying.empty()) return false;
    // What is found now goes, wherever a callback moves it from here on.
    for (GameObject* object : _dying) {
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
    StructureChanged();
}

void Scene::TakeQueuedRoots()
{
    for (const Ref<GameObject>& ref : _destroyQueue) {
        GameObject* object = ref.Get();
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
    Transform& t = object.GetTransform();
    while (!t._children.empty()) DeleteTree(t._children.back()->GetGameObject());
    if (t._parent) {
        EraseFromBack(t._parent->_children, &t);
        t._parent = nullptr;
    } else {
        EraseFromBack(_roots, &object);
    }
    const size_t index = object._ownerIndex;
    std::unique_ptr<GameObject> owned = std::move(_owned[index]);
    if (index + 1 != _owned.size()) {
        _owned[index] = std::move(_owned.back());
        _owned[index]->_ownerIndex = index;
    }
    _owned.pop_back();
    StructureChanged();
}

void Scene::Unload()
{
    // The callback or routine that asked would be deleted under its own feet; a scene switch
    // (SceneManager) waits for the frame's end instead.
    if (_destroying || _routines.Stepping())
        throw std::logic_error("a scene cannot be left from inside its own destruction or one of its routines");
    for (int round = 0; !_roots.empty(); ++round) {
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
