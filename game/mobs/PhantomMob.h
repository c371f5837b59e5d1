#pragma once

#include "engine/core/Rgba.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace game {

// Turns a copy of a mob template into the see-through, inert preview on a spawner.
class PhantomMob final : public engine::Component {
    TW_COMPONENT(PhantomMob)

public:
    void Initialize(const std::shared_ptr<engine::Material>& transparent);
    void SetAlpha(float alpha);
    const engine::Rgba& Color() const { return _color; }

private:
    std::shared_ptr<engine::Material> _currentMaterial;
    engine::Rgba _color;
};

} // namespace game
