#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh (a primitive or a model) with its material, placed by the object's transform.
class MeshRenderer final : public Renderer {
    TW_COMPONENT(MeshRenderer)

public:
    // What it draws; none draws nothing.
    std::shared_ptr<Mesh> MeshData;
    // Whether it throws a shadow under the scene's light.
    bool CastShadows = true;

    void Reflect(Fields& f) override;
};

} // namespace engine
