/*
 * Exposes the label's text, size, colour and alignment to reflection, with 0 as the smallest font
 * size.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Text)

void Text::Reflect(Fields& f)
{
    f("text", Value);
    f("fontSize", FontSize).Min(0);
    f("color", Color);
    f("alignment", Align);
}

} // namespace engine
