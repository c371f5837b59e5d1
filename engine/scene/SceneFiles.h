#pragma once

#include <string>

namespace engine {

class Scene;

// What builds a scene from its authored file. The scene manager loads through it, so the
// scene knows nothing of file formats; the asset database is the one the runtime gives it.
class SceneFiles {
public:
    virtual ~SceneFiles() = default;
    // Builds the objects of the scene file at `path` (relative to assets/) into a live scene
    // and wakes them.
    virtual void LoadSceneFile(Scene& scene, const std::string& path) = 0;
};

} // namespace engine
