#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/mobs/MobBase.h"

namespace game {

// May drop a gem where its mob dies: when the tuning's chance is at least a uniform integer
// drawn from [0, 100), so a chance of C drops with probability (C + 1) / 100.
class MobGemSpawner final : public engine::Component {
    TW_COMPONENT(MobGemSpawner)

public:
    void MobDestroyed(MobBase* mobBase);

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Ref<engine::GameObject> _gemPrefab;
};

} // namespace game
