#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"

#include <vector>

namespace game {

// The weapon drawn in the player's hands: shown while the thrown weapon is not out, hidden
// while it flies, so the player never seems to hold and throw it at once. Each skin model
// holds its own; all of them follow the thrown one.
class HeldWeapon final : public engine::Component {
    TW_COMPONENT(HeldWeapon)

public:
    void Reflect(engine::Fields& f) override;
    void LateUpdate() override;

private:
    std::vector<engine::Ref<engine::GameObject>> _held;
    engine::Ref<engine::GameObject> _thrown;
};

} // namespace game
