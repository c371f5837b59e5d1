#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/OneAtATime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFiles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Loads scenes by name or build index from assets/scenes/<Name>.json, each replacing the
// last. A requested load takes effect at the end of the current frame step. Switching
// scenes from inside a frame is always safe: the scene that asked keeps running to the end
// of the frame, its running routine included.
class SceneManager : public OneAtATime<SceneManager> {
public:
    // What OneAtATime calls it in its errors.
    static constexpr const char* SERVICE_NAME = "scene manager";

    // Reads scenes through `files`; becomes Instance() until it is destroyed.
    explicit SceneManager(SceneFiles& files);
    ~SceneManager();

    // The scenes by build index (names without ".json").
    void SetBuildList(std::vector<std::string> sceneNames) { _buildList = std::move(sceneNames); }
    // Given to every scene it makes from now on (the runtime gives the physics world).
    void SetChangeListener(SceneChangeListener* listener) { _changeListener = listener; }
    // The names, by build index.
    const std::vector<std::string>& BuildList() const { return _buildList; }
    // The scene's place in the build list; -1 when it is not there.
    int BuildIndexOf(const std::string& name) const;

    // The running scene; std::logic_error before the first load.
    Scene& Active();
    // A scene has been loaded or made.
    bool HasActive() const { return static_cast<bool>(_active); }

    // Asks for a scene to replace the active one at the end of the current frame; a later
    // request in the same frame wins. std::out_of_range for a build index not in the list.
    void LoadScene(const std::string& name);
    // By its place in the build list.
    void LoadScene(int buildIndex);
    // A switch is waiting for the end of the frame.
    bool HasPendingLoad() const { return !_pending.empty(); }
    // The name of the waiting scene; empty when none.
    const std::string& PendingLoad() const { return _pending; }

    // Replaces the active scene now: at start-up, between frames, and in tests. Inside a
    // frame, or while a scene is being loaded or left, it waits for the end of the frame as
    // LoadScene does, and returns the scene that is still running until then.
    Scene& LoadSceneNow(const std::string& name);
    // Replaces the active scene with an empty one (tests and tools build into it), with the
    // same rule for calls from inside a frame.
    Scene& CreateEmptyScene(const std::string& name);
    // Runs a requested load; the frame loop calls this after end-of-frame destruction.
    bool ProcessPendingLoad();

    // Runs after a scene has been built and woken, with the new scene.
    CallbackList<Scene&> OnSceneLoaded;

private:
    friend class FrameLoop;

    // While it lives, scene switches wait: a frame is running or a scene is being changed.
    struct BusyScope {
        explicit BusyScope(SceneManager& scenes) : Scenes(scenes) { ++Scenes._busy; }
        ~BusyScope() { --Scenes._busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        SceneManager& Scenes;
    };

    Scene& Switch(const std::string& name, bool empty);
    void Replace(std::unique_ptr<Scene> scene);

    SceneFiles& _files;
    SceneChangeListener* _changeListener = nullptr;
    std::vector<std::string> _buildList;
    std::unique_ptr<Scene> _active;
    std::string _pending;
    bool _pendingEmpty = false; // the pending scene is an empty one, not a file
    int _busy = 0;
};

// Shorthands on the active scene.
Scene& ActiveScene();
// Scene::Instantiate on the active scene; std::logic_error without one.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same at a world position (metres) and rotation.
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
// The same with a world position (metres) and rotation.
template <class T>
T& Instantiate(const T& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr)
{
    const GameObject& source = original.GetGameObject();
    size_t index = 0;
    while (source.Components()[index].get() != &original) ++index;
    GameObject& copy = Instantiate(source, position, rotation, parent);
    return static_cast<T&>(*copy.Components()[index]);
}
// Scene::Destroy on the object's own scene: it goes at the end of the frame step.
void Destroy(GameObject& object);
// After `delaySeconds` of game time.
void Destroy(GameObject& object, float delaySeconds);
// One component, at the end of the frame step; std::logic_error for a Transform.
void Destroy(Component& component);
// Scene::FindObjectOfType on the active scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false)
{
    return ActiveScene().FindObjectOfType<T>(includeInactive);
}
// Scene::FindObjectsOfType on the active scene.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false)
{
    ActiveScene().FindObjectsOfType<T>(out, includeInactive);
}
// FindObjectOfType<T>() for what a scene holds one of, through a handle the caller keeps: the
// one `found` holds is given again while it lives, is active and belongs to the active scene;
// otherwise the scene is searched and `found` keeps the answer (none: searched again next
// time). A second one made while the first lasts is not noticed. Good for the call, as ever.
template <class T>
T* FindObjectOfTypeCached(Ref<T>& found)
{
    if (T* kept = found.Get()) {
        const GameObject& object = kept->GetGameObject();
        if (object.ActiveInHierarchy() && &object.GetScene() == &ActiveScene()) return kept;
    }
    found = FindObjectOfType<T>();
    return found.Get();
}

} // namespace engine
