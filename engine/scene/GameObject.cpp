#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <stdexcept>
#include <typeinfo>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name))
{
    _transform = static_cast<Transform*>(&Attach(std::make_unique<Transform>()));
}

GameObject::~GameObject()
{
    // Components go in reverse order, the Transform last.
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0 to 31");
    if (_layer == layer) return;
    _layer = layer;
    if (SceneChangeListener* listener = _scene->ChangeListener()) listener->LayerChanged(*this);
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->SyncHierarchy(*this);
}

namespace {

// The update phases of a component: its registered type's. A subclass of a registered type
// that did not register itself may override more than that type, so it runs in all.
UpdatePhases PhasesOf(const Component& c)
{
    const TypeInfo& type = c.ComponentType();
    return type.Class && typeid(c) == *type.Class ? type.Phases : ALL_PHASES;
}

// The same for the contact callbacks.
bool HearsContactsOf(const Component& c)
{
    const TypeInfo& type = c.ComponentType();
    return type.HearsContacts || !type.Class || typeid(c) != *type.Class;
}

} // namespace

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c._gameObject = this;
    c._phases = PhasesOf(c);
    _updatePhases |= c._phases;
    c._hearsContacts = HearsContactsOf(c);
    _hearsContacts = _hearsContacts || c._hearsContacts;
    _components.push_back(std::move(component));
    return c;
}

void GameObject::RefreshUpdatePhases()
{
    _updatePhases = 0;
    _hearsContacts = false;
    for (const auto& c : _components) {
        _updatePhases |= c->_phases;
        _hearsContacts = _hearsContacts || c->_hearsContacts;
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component& c = Attach(std::move(component));
    _scene->ComponentJoined(c);
    _scene->SyncComponent(c);
    return &c;
}

Component* GameObject::AddComponent(const TypeInfo& type)
{
    if (!type.Create) throw std::logic_error("component type cannot be created: " + type.Name);
    return AddComponent(type.Create());
}

} // namespace engine
