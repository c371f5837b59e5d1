#pragma once

#include "engine/audio/AudioService.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/OneAtATime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

// Everything the game runs on, wired together: assets, scenes, physics, the frame loop, sound,
// the vibrator, and (once opened) the progress store and the analytics file. It makes and owns
// every service of a run, so a second runtime starts with fresh ones. One exists at a time;
// the executable and the tests make it.
class Runtime : public OneAtATime<Runtime> {
public:
    static constexpr const char* SERVICE_NAME = "runtime";

    struct Options {
        // The assets directory; physics.json and scenes/build.json must be in it.
        std::filesystem::path AssetsDir;
        // Seeds Random::Global(), so a run with the same seed and inputs plays the same.
        uint64_t Seed = 1;
    };

    // Resets the clock and the input, loads the physics settings and the build list, and wires
    // the services; std::logic_error while another runtime exists, a LoadError for bad files.
    explicit Runtime(Options options);
    ~Runtime();

    // The services, alive as long as the runtime.
    AssetDatabase& Assets() { return *_assets; }
    // The scene manager, given the build list and the physics world as its listener.
    SceneManager& Scenes() { return *_scenes; }
    // The physics world, stepped by the frame loop's fixed steps.
    PhysicsWorld& Physics() { return *_physics; }
    // The frame loop; Tick drives it.
    FrameLoop& Loop() { return *_loop; }
    // The sound, updated after each frame by Tick.
    AudioService& Audio() { return *_audio; }
    Vibrator& Vibration() { return *_vibrator; }

    // Opens this run's progress store at `path`. Apart from the constructor, so that a run can
    // check its data files before anything is written; std::logic_error when already open.
    void OpenStore(const std::filesystem::path& path);
    // Starts this run's analytics file at `path`; std::logic_error when already started.
    void OpenAnalytics(const std::filesystem::path& path);
    // Whether the store is open (tools that load levels run without one).
    bool HasStore() const { return _store != nullptr; }
    // The store and the analytics file; std::logic_error before they are opened.
    SettingsStore& Store();
    AnalyticsService& Analytics();

    // One frame of `frameSeconds` real seconds (see FrameLoop::Tick), then that long of sound.
    void Tick(float frameSeconds)
    {
        _loop->Tick(frameSeconds);
        _audio->Update(frameSeconds);
    }
    // Runs at the start of every frame, before input is read (an input script feeds it).
    void SetBeforeInput(std::function<void(int64_t frame)> step) { _beforeInput = std::move(step); }

private:
    std::unique_ptr<AssetDatabase> _assets;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<AudioService> _audio;
    std::unique_ptr<Vibrator> _vibrator;
    std::unique_ptr<SettingsStore> _store;
    std::unique_ptr<AnalyticsService> _analytics;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<FrameLoop> _loop;
    std::function<void(int64_t)> _beforeInput;
};

} // namespace engine
