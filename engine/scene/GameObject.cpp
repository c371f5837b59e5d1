#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <stdexcept>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name))
{
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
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
    if (LayerChanged) LayerChanged(*this);
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->SyncHierarchy(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    _scene->StructureChanged();
    _scene->SyncComponent(*raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type)
{
    if (!type.Create) throw std::logic_error("component type cannot be created: " + type.Name);
    return AddComponent(type.Create());
}

} // namespace engine
