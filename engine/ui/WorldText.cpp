/*
 * Binds the label's fields to their data keys and does the side-effect-free arithmetic for
 * resizing its lines and sliding it on screen.
 */
#include "engine/ui/WorldText.h"

#include "engine/reflect/Fields.h"

#include <algorithm>

namespace engine {

TW_REGISTER_COMPONENT(WorldText)

void WorldText::Reflect(Fields& f)
{
    f("text", Value);
    f("characterSize", CharacterSize).Min(0);
    f("color", Color);
    f("alignment", Align);
    f("minScreenHeight", MinScreenHeight).Min(0);
    f("maxScreenHeight", MaxScreenHeight).Min(0);
}

float WorldText::ScreenScale(float lineOnScreen, float screenHeight) const
{
    // Leaves the size alone and keeps zero out of the divisions below.
    if (lineOnScreen <= 0.0f || screenHeight <= 0.0f) return 1.0f;
    const float perReference = screenHeight / REFERENCE_SCREEN_HEIGHT;
    // On a 1440-pixel screen a maximum of 40 becomes 80, so a 160-pixel line gets 0.5.
    if (MaxScreenHeight > 0.0f && lineOnScreen > MaxScreenHeight * perReference)
        return MaxScreenHeight * perReference / lineOnScreen;
    if (MinScreenHeight > 0.0f && lineOnScreen < MinScreenHeight * perReference)
        return MinScreenHeight * perReference / lineOnScreen;
    return 1.0f;
}

float WorldText::ShiftInside(float low, float high, float size)
{
    if (low < 0.0f) return -low;
    // Neither candidate is positive here; the larger stops the shift once low reaches 0: 100..900
    // on 720 moves by -100, not -180.
    if (high > size) return std::max(size - high, -low);
    return 0.0f;
}

} // namespace engine
