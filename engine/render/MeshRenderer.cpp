/*
 * Registers the mesh renderer and exposes its mesh and shadow flag after the shared renderer
 * fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Reflect(Fields& f)
{
    Renderer::Reflect(f);
    f("mesh", MeshData);
    f("castShadows", CastShadows);
}

} // namespace engine
