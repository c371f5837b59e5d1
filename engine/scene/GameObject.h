#pragma once

#include "engine/object/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Transform;

// A scene object: a name, a tag, a layer (0 to 31), its own active flag, exactly one
// Transform and an ordered list of components. Owned by its scene, which makes it
// (Scene::CreateObject, Instantiate) and deletes it; main thread only.
class GameObject final : public Object {
public:
    // Made by the scene (Scene::CreateObject), with its Transform; not by game code.
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    // As authored, or as given to CreateObject; a copy keeps the original's name.
    const std::string& Name() const { return _name; }
    // Any text; FindObject and Transform::Find look names up exactly.
    void SetName(std::string name) { _name = std::move(name); }
    // "Untagged" unless set.
    const std::string& Tag() const { return _tag; }
    // Any text; "Untagged" is the default.
    void SetTag(std::string tag) { _tag = std::move(tag); }
    // Exact, case-sensitive match.
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // The physics layer, 0 to 31 (names in Layers); changing it refreshes the object's
    // colliders without ending their overlaps. std::out_of_range outside 0 to 31.
    int Layer() const { return _layer; }
    // Tells the physics world at once; only this object changes layer, not its children.
    void SetLayer(int layer);

    // The object's own flag.
    bool ActiveSelf() const { return _activeSelf; }
    // Its own flag and every ancestor's: only then do its components run.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // The tree's state is settled first, then Awake, OnEnable or OnDisable run inside the
    // call, parents first. Safe from any callback.
    void SetActive(bool active);
    // It or an ancestor is to be destroyed at the end of this frame step; it gets no more
    // updates. An object moved out from under a dying ancestor before then lives on.
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Its one Transform, for its whole life.
    Transform& GetTransform() const { return *_transform; }
    // The scene that owns it (a copy belongs to the scene that made it).
    Scene& GetScene() const { return *_scene; }

    // A new component at the end of the list. On an active object of a live scene its Awake
    // and OnEnable run inside the call; Start comes before its first update.
    template <class T>
    T* AddComponent()
    {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    // Takes `component`, with the same rule; returns it.
    Component* AddComponent(std::unique_ptr<Component> component);
    // By registered type; std::logic_error for a type that cannot be made.
    Component* AddComponent(const TypeInfo& type);

    // The first component of type T (or derived from it), in list order, or nullptr.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : _components) {
            if (auto* typed = ComponentCast<T>(c.get())) return typed;
        }
        return nullptr;
    }
    // Appends every component of type T (or derived) to `out`, in list order.
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : _components) {
            if (auto* typed = ComponentCast<T>(c.get())) out.push_back(typed);
        }
    }
    // This object and its descendants, depth first; inactive objects only when asked.
    // Appends every one in this object and its descendants, depth first; inactive objects (and
    // everything below them) only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // The first one in this object, its parent, and so on up; inactive ones count too.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object and its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const;

    // In order, the Transform first. The list grows when a component is added (also during
    // a walk over it) and shrinks only at the end of a frame step.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Whether one of its components overrides a contact callback (the physics world's trigger
    // and collision events pass over an object with none), and whether `c` of it does.
    bool HearsContacts() const { return _hearsContacts; }
    static bool HearsContacts(const Component& c) { return c._hearsContacts; }

private:
    friend class Scene;
    friend class Transform;
    friend class TreeLoader;

    // Puts a new component at the end of the list, without telling it anything.
    Component& Attach(std::unique_ptr<Component> component);
    // After a component has left the list.
    void RefreshUpdatePhases();

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    // Destroy was called on this object itself, or its destruction has begun.
    bool _destroyAsked = false;
    // It goes at the end of the frame: it or an ancestor was asked to. Kept in step with the
    // tree, so an object moved out of a dying tree before the destruction runs lives on.
    bool _destroyRequested = false;
    bool _inDyingRoots = false;
    uint8_t _destroyStage = 0; // 0: alive, 1: switched off for its destruction, 2: told OnDestroy
    uint32_t _destroyMark = 0; // the destruction round that last collected it
    bool _syncPending = false; // its active-in-hierarchy flag changed; its components have not heard yet
    size_t _ownerIndex = 0;
    // Every update phase one of its components runs in: the scene passes over the components
    // of an object that has none when it lists who runs in each phase.
    UpdatePhases _updatePhases = 0;
    bool _hearsContacts = false;
    // Its components are in the scene's phase lists (it was there when they were last brought
    // up to date), and its place among its siblings: larger stamps come later.
    bool _inPhaseLists = false;
    uint64_t _siblingStamp = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}

} // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->Children()) {
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->Children()) child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const Transform* t = _transform; t; t = t->Parent()) {
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

} // namespace engine
