#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class UiRect;

// A replayable list of inputs by frame number, for headless runs:
//
//   {"events": [
//     {"frame": 60, "joystick": [0, 1]},      hold the stick up
//     {"frame": 90, "joystick": null},        let go
//     {"frame": 120, "click": "StartButton"}, click the button on the object of that name
//     {"frame": 130, "tap": [640, 360]},      press and release the pointer there
//     {"frame": 135, "tap": "StartButton"},   the same at the centre of that UI object
//     {"frame": 138, "item": "Crossbow"},     tap the on-screen panel of a carried item
//     {"frame": 140, "key": "Escape"},        press and release a key
//     {"frame": 150, "hold": "Crossbow"},     press there (as "tap") and keep the pointer down
//     {"frame": 190, "lift": null}            let the held pointer go
//   ]}
//
// An item's panel is the UI object named after the item. Which names a script may use is
// for its runner to check (Events() lists them); at run time a tap on a name that is not on
// screen does nothing.
class InputScript {
public:
    struct Event {
        // The frame (Time::FrameCount, 1 for the first) at which it is fed.
        int64_t Frame = 0;
        enum class Kind { Joystick, Release, Click, Tap, Item, Key, Lift } Type = Kind::Joystick;
        // A joystick value (each axis clamped to [-1, 1]) or a tap's place in screen pixels.
        Vec2 Value;
        std::string Name; // a tap at a named UI object, or the item, key or clicked object
        // A "hold": the tap's pointer stays down until a "lift" (Kind::Lift) lets it go.
        bool Hold = false;
    };

    // The largest script file read.
    static constexpr uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    // Throws LoadError naming the file and place of a fault.
    static InputScript Load(const std::filesystem::path& file);
    // Reads a script from its text; `name` names it in errors.
    static InputScript Parse(std::string_view text, const std::string& name);

    // Feeds everything due at `frame` to the input queue (before the frame starts); frames
    // passed over are caught up on. A click goes at once to the button or toggle on the
    // active scene's object of that name.
    void Apply(int64_t frame);
    // Every event has been fed (releases a frame later may still be due).
    bool Finished() const { return _next >= _events.size(); }
    // The events in the file's order.
    const std::vector<Event>& Events() const { return _events; }

private:
    // Lets go of the taps and keys due by `frame`.
    void ReleaseDue(int64_t frame);
    // The active scene's UI objects by name (the first of each name).
    static std::unordered_map<std::string, const UiRect*> NamedUiRects();
    // Presses the pointer at the centre of the UI object of that name, if there is one.
    static bool PressAt(const std::unordered_map<std::string, const UiRect*>& screen, const std::string& name);

    std::vector<Event> _events;
    size_t _next = 0;
    std::vector<std::pair<int64_t, Event>> _releases; // taps and keys let go a frame later
};

} // namespace engine
