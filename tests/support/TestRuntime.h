#pragma once

#include "engine/platform/Runtime.h"

#include <string>

namespace testing_support {

// A runtime on the game's assets with an empty running scene, for tests that build their
// objects in code.
class TestRuntime {
public:
    explicit TestRuntime(const std::string& sceneName = "Test")
        : _runtime(engine::Runtime::Options{TIDEWELL_ASSETS_DIR, 1})
    {
        _scene = &_runtime.Scenes().CreateEmptyScene(sceneName);
    }

    engine::Runtime& Runtime() { return _runtime; }
    engine::Scene& Scene() { return *_scene; }
    // Runs frames of the given length (one physics step per 0.02 s of game time).
    void Frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i) _runtime.Tick(seconds);
    }

private:
    engine::Runtime _runtime;
    engine::Scene* _scene;
};

} // namespace testing_support
