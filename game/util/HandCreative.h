#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

// A hand picture that follows the pointer on screen, for recording play: it presses ("Down")
// and lifts ("Up") with the pointer button, and the A key puts it away.
class HandCreative final : public engine::Component {
    TW_COMPONENT(HandCreative)

public:
    static constexpr const char* DOWN_TRIGGER = "Down";
    static constexpr const char* UP_TRIGGER = "Up";

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator;
};

} // namespace game
