#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class SceneManager;

// One frame of the game:
//   input (pointer, keys, UI presses, joysticks)
//   pending Start calls
//   fixed steps due: FixedUpdate of all -> physics step -> trigger and collision callbacks
//   pending Start calls -> Update of all -> routines -> LateUpdate of all
//   end-of-frame destruction -> a requested scene load
class FrameLoop {
public:
    using PhysicsStep = std::function<void(float)>;

    FrameLoop(SceneManager& scenes, PhysicsStep physicsStep);

    void Tick(float frameSeconds);
    // Runs first in every frame, before anything else: input is read here.
    void SetInputStep(std::function<void()> step) { _inputStep = std::move(step); }
    // Puts the fixed-step clock back, as after a restart of the program.
    void Reset();

    // Durations, in seconds, of every fixed step and frame while recording is on.
    void SetRecording(bool on) { _recording = on; }
    const std::vector<double>& FixedStepDurations() const { return _fixedDurations; }
    const std::vector<double>& FrameDurations() const { return _frameDurations; }

private:
    void RunFrame(float frameSeconds);

    SceneManager& _scenes;
    PhysicsStep _physicsStep;
    std::function<void()> _inputStep;
    bool _recording = false;
    std::vector<double> _fixedDurations;
    std::vector<double> _frameDurations;
};

} // namespace engine
