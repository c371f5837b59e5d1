#pragma once

#include "engine/scene/Component.h"
#include "game/map/MapHandler.h"

namespace game {

// Starts every spawner of the level at once, before the first frame, with a params
// multiplier: for showcase and load-test scenes, where no stage runs the spawner groups in
// order.
class SpawnerStarter final : public engine::Component {
    TW_COMPONENT(SpawnerStarter)

public:
    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Ref<MapHandler> _mapHandler;
    float _paramsMultiplier = 1.0f;
    bool _startDelay = false;
};

} // namespace game
