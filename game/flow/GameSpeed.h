#pragma once

namespace game {

// How many engine frames the windowed runner plays per shown frame: the player's
// fast-forward. Every one of them is a whole frame at the usual frame and step lengths, so a
// run at 3 gives exactly the events of a run at 1, frame numbers included; only the wall time
// shrinks. Runs start at the base speed (1, or --speed) and come back to it when a stage
// ends. Main thread only.
class GameSpeed {
public:
    static constexpr int MIN = 1;
    static constexpr int MAX = 3;

    static int Current() { return _current; }
    // Clamped to MIN..MAX.
    static void Set(int speed);
    // 1 -> 2 -> 3 -> 1: the HUD's speed control.
    static void Next();
    static int Base() { return _base; }
    // The speed runs start at; also sets the current speed.
    static void SetBase(int speed);
    static void ResetToBase() { _current = _base; }

private:
    static inline int _current = MIN;
    static inline int _base = MIN;
};

} // namespace game
