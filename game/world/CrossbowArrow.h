#pragma once

#include "engine/scene/Component.h"

namespace game {

// An arrow copy left stuck in a crossbow's target: it removes its object after `_lifeTime`
// seconds of game time.
class CrossbowArrow final : public engine::Component {
    TW_COMPONENT(CrossbowArrow)

public:
    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    float _lifeTime = 0.6f;
};

} // namespace game
