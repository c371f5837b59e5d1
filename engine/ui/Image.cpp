/*
 * Exposes the picture's settings to reflection and clamps a fill amount set from code to the same
 * 0 to 1 range the field declares.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Fields.h"

#include "engine/core/MathUtil.h"

namespace engine {

TW_REGISTER_COMPONENT(Image)

void Image::SetFillAmount(float amount) { FillAmount = Clamp01(amount); }

void Image::Reflect(Fields& f)
{
    f("sprite", Picture);
    f("color", Color);
    f("fillMethod", Fill);
    f("fillAmount", FillAmount).Range(0, 1);
    f("raycastTarget", RaycastTarget);
    f("preserveAspect", PreserveAspect);
}

} // namespace engine
