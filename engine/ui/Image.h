#pragma once

#include "engine/core/Rgba.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

enum class FillMethod : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// The fill methods by name, as scene files write them.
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
    // Multiplies the picture's colours (components 0 to 1, alpha included).
    Rgba Color = Rgba::White();
    // None draws it whole; Horizontal from the left, Vertical from the bottom, Radial360
    // clockwise from the top.
    FillMethod Fill = FillMethod::None;
    // The share drawn with a fill method, 0 to 1; set it through SetFillAmount.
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
