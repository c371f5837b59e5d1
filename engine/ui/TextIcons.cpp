/*
 * Exposes the icon list to reflection, each entry with its character, sprite and aspect.
 */
#include "engine/ui/TextIcons.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_ASSET(TextIcons)

void TextIcons::Icon::Reflect(Fields& f)
{
    f("character", Character);
    f("sprite", Picture);
    f("aspect", Aspect);
}

void TextIcons::Reflect(Fields& f) { f("icons", Icons); }

} // namespace engine
