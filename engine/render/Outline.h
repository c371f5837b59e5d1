#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws a coloured outline around the meshes of its object and children.
class Outline final : public Component {
    TW_COMPONENT(Outline)

public:
    // The outline's colour; an alpha of 0 draws none.
    const Rgba& Color() const { return _color; }
    // Shown from the next drawn frame.
    void SetColor(const Rgba& color) { _color = color; }
    // Pixels on a 720-pixel-high screen, scaled with the screen; 0 draws none.
    float Width() const { return _width; }
    // Shown from the next drawn frame.
    void SetWidth(float width) { _width = width; }

    void Reflect(Fields& f) override;

private:
    Rgba _color = Rgba::White();
    float _width = 4.0f;
};

} // namespace engine
