#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"

namespace game {

class WorldObject;

// The player's towers and gems. OnObjectPlaced hears every object the player places.
class PlayerInventory final : public engine::Component {
    TW_COMPONENT(PlayerInventory)

public:
    engine::CallbackList<WorldObject*> OnObjectPlaced;
};

} // namespace game
