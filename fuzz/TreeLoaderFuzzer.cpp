// Scene files and typed asset files from outside input: the JSON tree loader and its field
// readers over every component and asset type of the engine and the game (see
// fuzz::LoadTree).
#include "fuzz/LoaderTargets.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::AssetDatabase& assets = fuzz::GameAssets(TIDEWELL_ASSETS_DIR);
    if (!fuzz::LoadTree(assets, std::string_view(reinterpret_cast<const char*>(data), size)).Fault.empty()) std::abort();
    return 0;
}
