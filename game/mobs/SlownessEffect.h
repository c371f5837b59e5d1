#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/mobs/MobBase.h"

namespace game {

// Slows its mob for a while (the swamp tower). A new slowness replaces a running one.
class SlownessEffect final : public engine::Component {
    TW_COMPONENT(SlownessEffect)

public:
    void AddSlowness(float multiplier, float effectTime);

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Slowing(float multiplier, float effectTime);

    engine::Ref<engine::GameObject> _slownessFX;
    engine::Ref<MobBase> _mobBase;
};

} // namespace game
