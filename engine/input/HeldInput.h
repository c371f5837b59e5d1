#pragma once

#include "engine/input/Input.h"

#include <cstdint>
#include <optional>

namespace engine {

// What a platform's window or canvas holds down: the keys, the mouse's button and the touch on
// each pointer (the mouse, when held, is pointer 0 and touches take the others). It lets go
// of all of it at once when the window loses the focus or the page is hidden, since releases
// made elsewhere are never reported. Main thread only.
class HeldInput {
public:
    // The mouse's left button is down on pointer 0.
    bool MouseHeld = false;
    // The platform's touch identifier on each pointer; empty where no finger is.
    std::optional<int64_t> Fingers[Input::MAX_POINTERS];

    // Notes that `key` went down or up; Key::None is ignored.
    void SetKey(Key key, bool down);
    // The pointer the touch `touch` holds; -1 when it holds none.
    int PointerOf(int64_t touch) const;
    // The first pointer neither a finger nor the held mouse has; -1 when all are taken.
    int FreePointer() const;
    // Queues the release of every key and pointer held, and forgets them.
    void ReleaseEverything();

private:
    bool _keys[static_cast<int>(Key::Count)] = {};
};

} // namespace engine
