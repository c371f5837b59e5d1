#pragma once

namespace engine {

// How far a pressable control (a button, a toggle) is pushed in: 1 at once when a pointer
// holds it, for as long as it does; after the release it springs back over RELEASE_SECONDS,
// passing rest a third of the way through, swinging just past it (a small negative depth,
// drawn a touch larger) and settling at 0. The control advances it by real time, so the
// menus of a paused game answer the same.
class PressSpring {
public:
    static constexpr float RELEASE_SECONDS = 0.24f;

    void SetHeld(bool held);
    bool IsHeld() const { return _held; }
    float Depth() const { return _depth; }
    // Moves the spring on by `seconds` of real time.
    void Advance(float seconds);
    // At rest at once: a control shown again shows at rest.
    void Reset();

private:
    bool _held = false;
    float _depth = 0.0f;
    // Real seconds since the release, while springing back.
    float _sinceRelease = RELEASE_SECONDS;
};

} // namespace engine
