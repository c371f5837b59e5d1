#pragma once

#include "engine/object/Ref.h"
#include "game/mobs/MobCreator.h"

#include <cstdint>

namespace game {

// The stage's record of one spawner whose mobs are not all destroyed yet.
class CreatorData {
public:
    engine::Ref<MobCreator> Creator;
    // Mobs of that spawner not yet destroyed; starts at the spawner's total.
    int32_t ActiveMobs = 0;
};

} // namespace game
