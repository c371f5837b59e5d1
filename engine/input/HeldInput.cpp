/*
 * Remembers which keys, fingers and mouse button are down so that they can all be let go at once.
 * ReleaseEverything turns whatever is still held into release events on Input's queue, then clears
 * its own record.
 */
#include "engine/input/HeldInput.h"

namespace engine {

void HeldInput::SetKey(Key key, bool down)
{
    if (key == Key::None) return;
    _keys[static_cast<int>(key)] = down;
}

int HeldInput::PointerOf(int64_t touch) const
{
    for (int pointer = 0; pointer < Input::MAX_POINTERS; ++pointer)
        if (Fingers[pointer] == touch) return pointer;
    return -1;
}

int HeldInput::FreePointer() const
{
    // With the mouse held the search starts at 1, because pointer 0 is taken.
    for (int pointer = MouseHeld ? 1 : 0; pointer < Input::MAX_POINTERS; ++pointer)
        if (!Fingers[pointer]) return pointer;
    return -1;
}

void HeldInput::ReleaseEverything()
{
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        if (_keys[k]) Input::QueueKey(static_cast<Key>(k), false);
        _keys[k] = false;
    }
    for (int pointer = 0; pointer < Input::MAX_POINTERS; ++pointer) {
        if (Fingers[pointer] || (pointer == 0 && MouseHeld)) Input::QueuePointerButton(false, pointer);
        Fingers[pointer].reset();
    }
    MouseHeld = false;
}

} // namespace engine
