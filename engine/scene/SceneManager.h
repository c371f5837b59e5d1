#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;

// Loads scenes by name or build index from assets/scenes/<Name>.json, each replacing the
// last. A requested load takes effect at the end of the current frame step.
class SceneManager {
public:
    explicit SceneManager(AssetDatabase& assets);
    ~SceneManager();

    static SceneManager& Instance();

    void SetBuildList(std::vector<std::string> sceneNames) { _buildList = std::move(sceneNames); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    int BuildIndexOf(const std::string& name) const;

    Scene& Active();
    bool HasActive() const { return static_cast<bool>(_active); }

    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    bool HasPendingLoad() const { return !_pending.empty(); }
    const std::string& PendingLoad() const { return _pending; }

    // Replaces the active scene now: at start-up, at the end of a frame, and in tests.
    Scene& LoadSceneNow(const std::string& name);
    // Replaces the active scene with an empty one (tests and tools build into it).
    Scene& CreateEmptyScene(const std::string& name);
    // Runs a requested load; the frame loop calls this after end-of-frame destruction.
    bool ProcessPendingLoad();

    CallbackList<Scene&> OnSceneLoaded;

private:
    void Replace(std::unique_ptr<Scene> scene);

    AssetDatabase& _assets;
    std::vector<std::string> _buildList;
    std::unique_ptr<Scene> _active;
    std::string _pending;
};

// Shorthands on the active scene.
Scene& ActiveScene();
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// Copies the object a component sits on and returns the copy's matching component.
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr)
{
    const GameObject& source = original.GetGameObject();
    size_t index = 0;
    while (source.Components()[index].get() != &original) ++index;
    GameObject& copy = Instantiate(source, parent);
    return static_cast<T&>(*copy.Components()[index]);
}
template <class T>
T& Instantiate(const T& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr)
{
    const GameObject& source = original.GetGameObject();
    size_t index = 0;
    while (source.Components()[index].get() != &original) ++index;
    GameObject& copy = Instantiate(source, position, rotation, parent);
    return static_cast<T&>(*copy.Components()[index]);
}
void Destroy(GameObject& object);
void Destroy(GameObject& object, float delaySeconds);
void Destroy(Component& component);
template <class T>
T* FindObjectOfType(bool includeInactive = false)
{
    return ActiveScene().FindObjectOfType<T>(includeInactive);
}
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false)
{
    ActiveScene().FindObjectsOfType<T>(out, includeInactive);
}

} // namespace engine
