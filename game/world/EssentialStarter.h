#pragma once

#include "engine/scene/Component.h"

namespace game {

// Starts the route of every essential controller in the scene before the first frame: for
// showcase and load-test scenes, where no stage starts them.
class EssentialStarter final : public engine::Component {
    TW_COMPONENT(EssentialStarter)

public:
    void Start() override;
};

} // namespace game
