#pragma once

#include "engine/core/Rgba.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture on a quad in the world (a unit square scaled by the transform), tinted by Color.
class SpriteRenderer final : public Renderer {
    TW_COMPONENT(SpriteRenderer)

public:
    // None: the material's texture.
    std::shared_ptr<Sprite> Picture;
    // Multiplies the picture and the material's colour.
    Rgba Color = Rgba::White();
    // Metres, in the object's XY plane, before its scale.
    Vec2 Size{1.0f, 1.0f};

    void Reflect(Fields& f) override;
};

} // namespace engine
