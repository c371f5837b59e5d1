#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class SceneManager;

// One frame of the game:
//   input (pointer, keys, UI presses, joysticks)
//   pending Start calls
//   fixed steps due: FixedUpdate -> physics step -> trigger and collision callbacks
//   pending Start calls -> Update -> routines -> LateUpdate
//   end-of-frame destruction -> a requested scene load
// While TimeFreeze is set a frame only reads input and runs the frozen-frame listeners.
// Each update phase calls the components whose type overrides its method, in tree order.
// A scene switch asked for anywhere in the frame (LoadScene, or LoadSceneNow from a
// callback) happens at its very end, once nothing of the old scene is running.
class FrameLoop {
public:
    // Runs one physics step of the given length in seconds.
    using PhysicsStep = std::function<void(float)>;

    // Runs the frames of `scenes`' active scene; `physicsStep` (may be empty) steps physics.
    FrameLoop(SceneManager& scenes, PhysicsStep physicsStep);

    // Runs one frame that advances real time by `frameSeconds` (game time by that times the
    // time scale), with as many fixed steps as fall due in it. An error thrown by a
    // callback or routine leaves the frame there and reaches the caller; the next Tick
    // starts a sound new frame.
    void Tick(float frameSeconds);
    // Runs first in every frame, before anything else: input is read here.
    void SetInputStep(std::function<void()> step) { _inputStep = std::move(step); }
    // Puts the fixed-step clock back, as after a restart of the program.
    void Reset();

    // Durations, in seconds, of every fixed step and frame while recording is on.
    void SetRecording(bool on) { _recording = on; }
    // Wall-clock seconds each recorded fixed step took (FixedUpdate and physics); Reset clears.
    const std::vector<double>& FixedStepDurations() const { return _fixedDurations; }
    // Wall-clock seconds each recorded Tick took; Reset clears.
    const std::vector<double>& FrameDurations() const { return _frameDurations; }

private:
    void RunFrame(float frameSeconds);
    void RunFrozenFrame(float frameSeconds);

    SceneManager& _scenes;
    PhysicsStep _physicsStep;
    std::function<void()> _inputStep;
    bool _recording = false;
    std::vector<double> _fixedDurations;
    std::vector<double> _frameDurations;
};

} // namespace engine
