#pragma once

#include "game/util/PrefabPool.h"
#include "game/world/TeslaLine.h"

namespace game {

// Lightning strokes of the tesla tower.
class TeslaPool final : public PrefabPool<TeslaPool, TeslaLine> {
    TW_COMPONENT(TeslaPool)
};

} // namespace game
