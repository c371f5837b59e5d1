/*
 * Exposes the world label's text, size, colour and alignment to reflection, with 0 as the smallest
 * character size.
 */
#include "engine/ui/WorldText.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(WorldText)

void WorldText::Reflect(Fields& f)
{
    f("text", Value);
    f("characterSize", CharacterSize).Min(0);
    f("color", Color);
    f("alignment", Align);
}

} // namespace engine
