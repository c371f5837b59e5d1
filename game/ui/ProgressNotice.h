#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

// Tells the player, once a run, that progress is not being kept: the store cannot be written
// (a read-only file, another game has it, settings kept in memory) or its writes fail (a full
// disk). From the first frame the store is found so, its panel shows for `_seconds` of real
// time, going on in the next scene should the scene change meanwhile, and then not again in
// that run. Its own object stays active to watch; the panel is a child switched on and off.
class ProgressNotice final : public engine::Component {
    TW_COMPONENT(ProgressNotice)

public:
    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    // Whether the notice is on screen now.
    bool Showing() const;
    // A new run: the notice may show again (a process that plays several runs, as tests do).
    static void Reset() { _secondsLeft = NOT_SHOWN; }

private:
    static constexpr float NOT_SHOWN = -1.0f;
    void Show(bool on) const;

    engine::Ref<engine::GameObject> _panel;
    float _seconds = 6.0f;
    // Seconds the notice has still to show in this run; NOT_SHOWN before it first showed.
    static inline float _secondsLeft = NOT_SHOWN;
};

} // namespace game
