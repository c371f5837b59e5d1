#pragma once

#include "engine/core/Rgba.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

enum class FillMethod : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

inline const EnumTable& ReflectEnum(FillMethod*)
{
    static const EnumTable table{{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}};
    return table;
}

// A picture filling its UI rectangle, tinted by Color. With a fill method only the part
// FillAmount (0 to 1) of it is drawn: from the left or bottom, or clockwise from the top.
class Image final : public Component {
    TW_COMPONENT(Image)

public:
    // None: a plain rectangle of Color.
    std::shared_ptr<Sprite> Picture;
    Rgba Color = Rgba::White();
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1.0f;
    // Presses on it stop here (they reach the button or toggle it belongs to, if any).
    bool RaycastTarget = true;
    // Shrinks one side about the pivot so the picture keeps its proportions.
    bool PreserveAspect = false;

    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    void Reflect(Fields& f) override;
};

} // namespace engine
