#pragma once

#include "engine/reflect/Asset.h"
#include "engine/reflect/Fields.h"

namespace engine {

enum class PrimitiveMesh : int32_t { None = 0, Cube = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Cone = 5, Quad = 6 };

// The primitives by name, as mesh files write them.
inline const EnumTable& ReflectEnum(PrimitiveMesh*)
{
    static const EnumTable table{{"None", 0},     {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3},
                                 {"Cylinder", 4}, {"Cone", 5}, {"Quad", 6}};
    return table;
}

// The shape a mesh renderer draws: a built-in primitive (a small JSON asset naming it) or a
// glTF model file (.gltf or .glb) under assets/. Primitives are unit sized and centred.
class Mesh final : public Asset {
    TW_ASSET(Mesh)

public:
    // The built-in shape; None for a model.
    PrimitiveMesh Primitive = PrimitiveMesh::None;
    // Path of the glTF file, when the mesh is a model.
    std::string ModelPath;

    void Reflect(Fields& f) override { f("primitive", Primitive); }
};

} // namespace engine
