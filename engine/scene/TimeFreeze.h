#pragma once

#include "engine/core/CallbackList.h"

namespace engine {

// Stops all game time while the player has the game paused. A frozen frame reads input and
// presses UI buttons as any frame does, then runs only the OnFrozenFrame listeners, the
// end-of-frame destruction and a requested scene load: no fixed steps, no Start, Update,
// routines or LateUpdate, and game time (Time::Now, TimeSinceLevelLoad) stands still, while
// Time::FrameCount goes on counting frames. The game's own pause flag is a different thing:
// it stops some behaviours and lets time run. Main thread only.
class TimeFreeze {
public:
    static bool IsFrozen() { return _frozen; }
    // Takes effect from the next frame on.
    static void Set(bool frozen) { _frozen = frozen; }

    // Called once in every frozen frame, after the input step (the pause menu reads its keys
    // here). Listeners may freeze or thaw time, destroy objects or ask for a scene load.
    static inline CallbackList<> OnFrozenFrame;

    // Thawed, with no listeners: a new run.
    static void Reset()
    {
        _frozen = false;
        OnFrozenFrame.Clear();
    }

private:
    static inline bool _frozen = false;
};

} // namespace engine
