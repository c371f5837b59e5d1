#pragma once

namespace engine {

// Tells the game that the player put it away: the window lost the focus or was hidden, or
// the page went to the background. The platform reports it; the game takes the report once
// per frame. Runs that replay a script or play by themselves ignore it, so that a replay
// never depends on where a window's focus went. Main thread only.
class AppFocus {
public:
    static void ReportLost()
    {
        if (_followed) _lost = true;
    }
    // Whether the game was put away since the last call.
    static bool TakeLost()
    {
        const bool lost = _lost;
        _lost = false;
        return lost;
    }
    static void SetFollowed(bool followed)
    {
        _followed = followed;
        _lost = false;
    }

private:
    static inline bool _lost = false;
    static inline bool _followed = true;
};

} // namespace engine
