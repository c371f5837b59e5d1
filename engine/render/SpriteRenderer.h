#pragma once

#include "engine/core/Rgba.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture on a quad in the world (a unit square scaled by the transform), tinted by Color.
class SpriteRenderer final : public Renderer {
    TW_COMPONENT(SpriteRenderer)

public:
    std::shared_ptr<Sprite> Picture;
    Rgba Color = Rgba::White();
    Vec2 Size{1.0f, 1.0f};

    void Reflect(Fields& f) override;
};

} // namespace engine
