/*
 * Registers the outline component and exposes its colour and its width, at least 0.
 */
#include "engine/render/Outline.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Outline)

void Outline::Reflect(Fields& f)
{
    f("color", _color);
    f("width", _width).Min(0);
}

} // namespace engine
