#pragma once

#include "engine/core/Rgba.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace game {

// A circular countdown drawn by a sprite material with an arc angle (360 is a full circle).
class RadialTimer final : public engine::Component {
    TW_COMPONENT(RadialTimer)

public:
    void SetValue(float angle);
    void SetColor(const engine::Rgba& color);

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::SpriteRenderer> _renderer;
};

} // namespace game
