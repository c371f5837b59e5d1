#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
    TW_COMPONENT(MeshRenderer)

public:
    std::shared_ptr<Mesh> MeshData;
    bool CastShadows = true;

    void Reflect(Fields& f) override;
};

} // namespace engine
