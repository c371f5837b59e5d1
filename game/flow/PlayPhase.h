#pragma once

#include "engine/core/CallbackList.h"

namespace game {

// Told when a stage or an endless run comes into play (true: its start control was pressed)
// and when it leaves play (false: the stage is won or lost, the endless player is dead), so
// that the HUD's controls for play need not know which kind of scene they are in. A scene
// starts out of play. Main thread only.
class PlayPhase {
public:
    static inline engine::CallbackList<bool> OnInPlay;
};

} // namespace game
