/*
 * Registers the component and reflects the base material, then picture, tint and size.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Reflect(Fields& f)
{
    Renderer::Reflect(f);
    f("sprite", Picture);
    f("color", Color);
    f("size", Size).Min(0);
}

} // namespace engine
