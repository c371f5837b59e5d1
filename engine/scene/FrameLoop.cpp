/*
 * Drives the active scene and the physics step through one frame on two clocks: game time, which
 * advances by the scaled frame length, and fixed time, which follows it in whole steps. Tick wraps
 * the frame with the pending scene load and the optional timing. The active scene is looked up
 * again before each fixed step's work.
 */
#include "engine/scene/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TimeFreeze.h"

#include <chrono>

namespace engine {

namespace {
double Elapsed(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}
} // namespace

FrameLoop::FrameLoop(SceneManager& scenes, PhysicsStep physicsStep)
    : _scenes(scenes), _physicsStep(std::move(physicsStep))
{
}

void FrameLoop::Reset()
{
    // Fixed time catches up with game time, so no backlog of steps is due in the next frame.
    Time::_fixedTime = Time::_time;
    _fixedDurations.clear();
    _frameDurations.clear();
}

void FrameLoop::Tick(float frameSeconds)
{
    const auto frameStart = std::chrono::steady_clock::now();
    RunFrame(frameSeconds);
    // Outside the frame: a switch asked for during it replaces the scene now.
    _scenes.ProcessPendingLoad();
    if (_recording) _frameDurations.push_back(Elapsed(frameStart, std::chrono::steady_clock::now()));
}

void FrameLoop::RunFrozenFrame(float frameSeconds)
{
    // Game time stands still, so a freeze leaves no fixed steps to catch up on; requested
    // destructions still happen.
    Time::_unscaledDeltaTime = frameSeconds;
    Time::_deltaTime = 0.0f;
    if (_inputStep) _inputStep();
    TimeFreeze::OnFrozenFrame.Invoke();
    if (_scenes.HasActive()) _scenes.Active().ProcessDestroyed();
}

void FrameLoop::RunFrame(float frameSeconds)
{
    // Held until this function returns, on the frozen path too, and so released before Tick
    // processes a pending load.
    const SceneManager::BusyScope busy(_scenes);
    ++Time::_frameCount;
    if (TimeFreeze::IsFrozen()) {
        RunFrozenFrame(frameSeconds);
        return;
    }
    Time::_unscaledDeltaTime = frameSeconds;
    Time::_deltaTime = frameSeconds * Time::_timeScale;
    const double frameEnd = Time::_time + Time::_deltaTime;
    if (_inputStep) _inputStep();

    if (_scenes.HasActive()) _scenes.Active().RunPendingStarts();

    // Fixed steps whose time has come within this frame; a tiny tolerance keeps steps that
    // land exactly on the frame's end from slipping to the next frame by rounding.
    const double step = Time::_fixedDeltaTime;
    // With a step of 0.02, both clocks at 0 and a frame ending at 0.05, steps run at 0.02 and
    // 0.04; the one at 0.06 waits for a later frame.
    while (step > 0.0 && Time::_fixedTime + step <= frameEnd + 1e-9) {
        const auto fixedStart = std::chrono::steady_clock::now();
        Time::_fixedTime += step;
        Time::_inFixedStep = true;
        if (_scenes.HasActive()) _scenes.Active().RunFixedUpdate();
        if (_physicsStep) _physicsStep(static_cast<float>(step));
        Time::_inFixedStep = false;
        if (_recording) _fixedDurations.push_back(Elapsed(fixedStart, std::chrono::steady_clock::now()));
    }

    Time::_time = frameEnd;
    if (_scenes.HasActive()) {
        Scene& scene = _scenes.Active();
        scene.RunPendingStarts();
        scene.RunUpdate();
        scene.RunRoutines();
        scene.RunLateUpdate();
        scene.ProcessDestroyed();
    }
}

} // namespace engine
