#pragma once

#include "game/world/TowerBase.h"

namespace game {

// An object the player must protect; mobs path toward every essential.
class EssentialObject final : public TowerBase {
    TW_COMPONENT(EssentialObject)
};

} // namespace game
