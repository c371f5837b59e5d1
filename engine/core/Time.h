#pragma once

#include <cstdint>

namespace engine {

// Game time as the frame loop sees it, in seconds. Inside fixed steps DeltaTime() is the
// fixed step. Set and read on the main thread only.
class Time {
public:
    // Seconds of game time this frame covers (the time scale applied); the fixed step's
    // length inside a fixed step.
    static float DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    // The frame's real length in seconds, before the time scale.
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Seconds of game time per fixed (physics) step; 0.02 unless set.
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    // How fast game time runs against real time: 1 normal, 0 stands still.
    static float TimeScale() { return _timeScale; }
    // Scaled seconds since the program's first frame.
    static double Now() { return _inFixedStep ? _fixedTime : _time; }
    // Scaled seconds at the current frame, also inside fixed steps.
    static double FrameTime() { return _time; }
    // Scaled seconds since the active scene was loaded.
    static double TimeSinceLevelLoad() { return _time - _levelLoadTime; }
    // Frames begun since the start: 1 during the first frame.
    static int64_t FrameCount() { return _frameCount; }
    // Frames per second the game asked for; -1: none (the platform's default).
    static int TargetFrameRate() { return _targetFrameRate; }
    // True inside a fixed step: its FixedUpdates and physics step with their callbacks.
    static bool InFixedStep() { return _inFixedStep; }

    // Negative scales count as 0. Takes effect from the next frame.
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Seconds of game time per fixed step; 0 or less runs no fixed steps.
    static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step; }
    // Asks the platform for a frame rate; -1 means the platform default.
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    friend class FrameLoop;
    friend class SceneManager;

    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _timeScale = 1.0f;
    static inline double _time = 0.0;
    static inline double _fixedTime = 0.0;
    static inline double _levelLoadTime = 0.0;
    static inline int64_t _frameCount = 0;
    static inline int _targetFrameRate = -1;
    static inline bool _inFixedStep = false;

public:
    // Puts the clock back to its start state; used when a runner starts over and by tests.
    static void Reset()
    {
        _deltaTime = _unscaledDeltaTime = 0.0f;
        _fixedDeltaTime = 0.02f;
        _timeScale = 1.0f;
        _time = _fixedTime = _levelLoadTime = 0.0;
        _frameCount = 0;
        _targetFrameRate = -1;
        _inFixedStep = false;
    }
};

} // namespace engine
