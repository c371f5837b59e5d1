/*
 * Holds one running scene and swaps it for another, at once or by leaving a name in _pending for
 * ProcessPendingLoad. Both ways go through Switch, which unloads the old scene, makes the new one
 * active, fills it from its file unless an empty one was asked for, then invokes OnSceneLoaded.
 * With a scene active and _busy above zero, Switch only records the request.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Time.h"

#include <stdexcept>

namespace engine {

SceneManager::SceneManager(SceneFiles& files) : _files(files) {}

SceneManager::~SceneManager()
{
    // A switch asked for during this unload is only noted, and goes when the manager does.
    const BusyScope busy(*this);
    if (_active) _active->Unload();
    _active.reset();
}

int SceneManager::BuildIndexOf(const std::string& name) const
{
    for (size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i] == name) return static_cast<int>(i);
    }
    return -1;
}

Scene& SceneManager::Active()
{
    if (!_active) throw std::logic_error("no active scene");
    return *_active;
}

void SceneManager::LoadScene(const std::string& name)
{
    _pending = name;
    _pendingEmpty = false;
}

void SceneManager::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    LoadScene(_buildList[static_cast<size_t>(buildIndex)]);
}

void SceneManager::Replace(std::unique_ptr<Scene> scene)
{
    // The old scene leaves first, so its objects are gone before the new ones wake.
    if (_active) _active->Unload();
    // _active still holds the old scene throughout its Unload, so Active() keeps working there.
    _active = std::move(scene);
    Time::_levelLoadTime = Time::_time;
}

Scene& SceneManager::Switch(const std::string& name, bool empty)
{
    if (_busy > 0 && _active) {
        // Replacing the scene now would delete the objects, and the routine, that asked.
        _pending = name;
        _pendingEmpty = empty;
        return *_active;
    }
    const BusyScope busy(*this);
    // Cleared before the load, not after, so a request made while the new scene is being built
    // survives for the next ProcessPendingLoad.
    _pending.clear();
    auto scene = std::make_unique<Scene>(name, BuildIndexOf(name), true);
    scene->SetChangeListener(_changeListener);
    Replace(std::move(scene));
    if (!empty) _files.LoadSceneFile(*_active, "scenes/" + name + ".json");
    OnSceneLoaded.Invoke(*_active);
    return *_active;
}

Scene& SceneManager::LoadSceneNow(const std::string& name) { return Switch(name, false); }

Scene& SceneManager::CreateEmptyScene(const std::string& name) { return Switch(name, true); }

bool SceneManager::ProcessPendingLoad()
{
    if (_pending.empty()) return false;
    // A copy, because Switch takes the name by reference and clears _pending before building the
    // path from it.
    const std::string name = _pending;
    Switch(name, _pendingEmpty);
    return true;
}

Scene& ActiveScene() { return SceneManager::Instance().Active(); }

GameObject& Instantiate(const GameObject& original, Transform* parent)
{
    return ActiveScene().Instantiate(original, parent);
}

GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent)
{
    return ActiveScene().Instantiate(original, position, rotation, parent);
}

void Destroy(GameObject& object) { object.GetScene().Destroy(object); }
void Destroy(GameObject& object, float delaySeconds) { object.GetScene().Destroy(object, delaySeconds); }
void Destroy(Component& component) { component.GetGameObject().GetScene().Destroy(component); }

} // namespace engine
