#pragma once

#include "engine/core/Rgba.h"
#include "engine/core/Vec3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <memory>

namespace game {

// Turns a copy of a mob template into the see-through, inert preview on a spawner.
class PhantomMob final : public engine::Component {
    TW_COMPONENT(PhantomMob)

public:
    // A see-through copy of a mob template at a world position: the preview of a spawner.
    static PhantomMob& Make(const engine::GameObject& mobTemplate, const std::shared_ptr<engine::Material>& transparent,
                            const engine::Vec3& position);
    void Initialize(const std::shared_ptr<engine::Material>& transparent);
    void SetAlpha(float alpha);
    const engine::Rgba& Color() const { return _color; }

private:
    std::shared_ptr<engine::Material> _currentMaterial;
    engine::Rgba _color;
};

} // namespace game
