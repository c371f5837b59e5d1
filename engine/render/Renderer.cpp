/*
 * Holds a renderer's material as either shared or its own, with one flag telling GetMaterial()
 * whether to clone.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _material = std::move(material);
    // Makes the next GetMaterial() clone again.
    _ownMaterial = false;
}

Material& Renderer::GetMaterial()
{
    if (!_ownMaterial) {
        _material = _material ? _material->Clone() : std::make_shared<Material>();
        _ownMaterial = true;
    }
    return *_material;
}

void Renderer::Reflect(Fields& f) { f("material", _material); }

} // namespace engine
