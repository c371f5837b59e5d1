#pragma once

#include "engine/scene/Component.h"

namespace game {

// The HUD's sound switch: shows the stored setting when it wakes, and (through its toggle's
// authored event list) stores and applies the player's choice.
class SoundToggle final : public engine::Component {
    TW_COMPONENT(SoundToggle)

public:
    void Awake() override;
    // On: sound and music heard; off: everything muted.
    void SetSound(bool on);
    static void Methods(engine::MethodTable& m);
};

} // namespace game
