#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/player/PlayerParameters.h"

namespace game {

// On the player's animated model: the place animation's two events reach the inventory
// through it. Teleport is the step back, Animated the end of the placing.
class PlaceAnimHandler final : public engine::Component {
    TW_COMPONENT(PlaceAnimHandler)

public:
    void Teleport();
    void Animated();

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);

private:
    engine::Ref<PlayerParameters> _playerParameters;
};

} // namespace game
