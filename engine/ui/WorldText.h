#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAlign.h"

#include <string>

namespace engine {

// A text label standing in the world at its object, facing the camera. CharacterSize is the
// height of a line in metres (times the object's scale).
class WorldText final : public Component {
    TW_COMPONENT(WorldText)

public:
    std::string Value;
    float CharacterSize = 0.4f;
    Rgba Color = Rgba::White();
    TextAlign Align = TextAlign::Center;

    void SetText(std::string text) { Value = std::move(text); }
    void Reflect(Fields& f) override;
};

} // namespace engine
