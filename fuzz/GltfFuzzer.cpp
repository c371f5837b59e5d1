// glTF models (.gltf and .glb) from outside input, with the test models' folder as the root
// that neighbouring files may come from. A fault must be a false with a reason.
#include "engine/core/Log.h"
#include "engine/client/gl/GltfModelLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path root = std::filesystem::path(TIDEWELL_TEST_DATA_DIR) / "client" / "assets";
    // The lines about primitives left out would only slow the run.
    static const bool quiet = (engine::Log::SetSink([](std::string_view) {}), true);
    (void)quiet;
    const std::vector<uint8_t> bytes(data, data + size);
    engine::gl::ModelData model;
    std::string error;
    const bool loaded = engine::gl::GltfModelLoader::LoadBytes(bytes, root / "models" / "fuzz.gltf", root, model, error);
    if (!loaded && error.empty()) std::abort();
    if (loaded && model.Parts.empty()) std::abort();
    return 0;
}
