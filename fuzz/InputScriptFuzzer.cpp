// Input scripts from outside input (see fuzz::LoadInputScript).
#include "fuzz/LoaderTargets.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::LoadInputScript(std::string_view(reinterpret_cast<const char*>(data), size)).Fault.empty()) std::abort();
    return 0;
}
