// Stage maps from outside input (see fuzz::LoadMap).
#include "fuzz/LoaderTargets.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::AssetDatabase& assets = fuzz::GameAssets(TIDEWELL_ASSETS_DIR);
    // A refusal is a normal result and returns 0; a non-empty Fault aborts, which the fuzzer
    // records as a crashing input.
    if (!fuzz::LoadMap(assets, std::string_view(reinterpret_cast<const char*>(data), size)).Fault.empty()) std::abort();
    return 0;
}
