/*
 * Adds a static reference, a count and a template object to Pool, whose inherited Pop and Push
 * lend and take back the strokes.
 */
#pragma once

#include "game/util/Pool.h"
#include "game/world/TeslaLine.h"

namespace game {

// Lightning strokes of the tesla tower.
class TeslaPool final : public Pool<TeslaLine> {
    TW_COMPONENT(TeslaPool)

public:
    static inline engine::Ref<TeslaPool> instance;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    int32_t Count = 0;
    engine::Ref<engine::GameObject> Prefab;
};

} // namespace game
