#pragma once

#include "engine/client/gl/ModelData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// Reads glTF 2.0 models (.gltf with embedded or neighbouring files, or .glb) as static
// meshes: triangles with positions, normals (made when missing) and the first texture
// coordinates, each primitive's base colour and base colour picture. tinygltf parses the
// file; every index, offset, stride and count it gives is checked against the real buffer
// sizes before a byte is read, and files the model refers to must lie under `root`.
class GltfModelLoader {
public:
    // The largest model file or buffer read.
    static constexpr uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;
    static constexpr size_t MAX_VERTICES = 1u << 22; // per primitive
    // The deepest node tree followed.
    static constexpr int MAX_NODE_DEPTH = 64;

    // Reads the model at `file` into `out`; false with `error` naming the fault, `out` then
    // not to be used.
    static bool Load(const std::filesystem::path& file, const std::filesystem::path& root, ModelData& out,
                     std::string& error);
    // The same for a model's bytes read elsewhere: `file` names it in errors and its folder is
    // where neighbouring files are looked for.
    static bool LoadBytes(const std::vector<uint8_t>& bytes, const std::filesystem::path& file,
                          const std::filesystem::path& root, ModelData& out, std::string& error);
};

} // namespace engine::gl
