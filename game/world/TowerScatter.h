#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/map/MapHandler.h"

#include <vector>

namespace game {

// Places towers over a level before the first frame, for showcase and load-test scenes:
// `_count` towers, the templates taken in turn, spread evenly over the walkable cells of the
// grid in grid order. Each stands on its cell as a placed tower does (on the cell's centre,
// the cell's trigger switched off, its cell set), but no player placed it: nothing refunds
// it and the path search does not take it as a target.
class TowerScatter final : public engine::Component {
    TW_COMPONENT(TowerScatter)

public:
    // The most towers it may place.
    static constexpr int32_t MAX_COUNT = 10000;

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Ref<MapHandler> _mapHandler;
    std::vector<engine::Ref<engine::GameObject>> _towers;
    int32_t _count = 0;
};

} // namespace game
