#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"

namespace engine {

// A pressable UI rectangle: a press and a release over it, while it is interactable, runs
// OnClick. Not interactable, it is drawn dimmed. It answers a finger at once: while a pointer
// holds it, it is drawn pushed in (a little smaller and darker, with all that lies below it),
// and on the release it springs back, just past its rest size and home again, in real time
// (a paused game's menus answer the same).
class Button final : public Component {
    TW_COMPONENT(Button)

public:
    // Seconds of real time the spring back takes after a release.
    static constexpr float RELEASE_SECONDS = 0.24f;

    // False: clicks do nothing and the button and what lies below it are drawn dimmed.
    bool Interactable = true;
    // Runs on each click while interactable and running.
    EventList OnClick;

    // Takes effect for the next click and the next drawn frame.
    void SetInteractable(bool interactable) { Interactable = interactable; }
    // What a click does; also how scripted input and the autoplayer press a button. Runs
    // OnClick inside the call when the button is interactable and running; the click's
    // handlers may change anything, this button included.
    void Click();
    void Reflect(Fields& f) override;

    // Held down by a pointer (the UI's press routing sets it), or let go.
    void SetHeld(bool held);
    bool IsHeld() const { return _held; }
    // How far the button is pushed in: 1 while held, 0 at rest; after a release it falls
    // through 0 to a small negative overshoot (drawn just larger) and settles at 0.
    float PressDepth() const { return _depth; }

    void Update() override;
    void OnDisable() override;

private:
    bool _held = false;
    float _depth = 0.0f;
    // Real seconds since the release, while springing back.
    float _sinceRelease = RELEASE_SECONDS;
};

} // namespace engine
