#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// A model whose pose follows its animator (the characters and mobs).
class SkinnedMeshRenderer final : public Renderer {
    TW_COMPONENT(SkinnedMeshRenderer)

public:
    // The model it draws; none draws nothing.
    std::shared_ptr<Mesh> MeshData;

    void Reflect(Fields& f) override;
};

} // namespace engine
