/*
 * Registers the component and reflects its mesh after the base class's material.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Reflect(Fields& f)
{
    Renderer::Reflect(f);
    f("mesh", MeshData);
}

} // namespace engine
