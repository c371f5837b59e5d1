#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// The main() of a benchmark program with a check: `verify` runs first; with --verify-only that
// is all, otherwise every benchmark follows if it passed. Exit status 1 when it failed.
inline int CheckedMain(int argc, char** argv, bool (*verify)())
{
    bool verifyOnly = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--verify-only") verifyOnly = true;
        else rest.push_back(argv[i]);
    }
    const bool ok = verify();
    if (verifyOnly || !ok) return ok ? 0 : 1;
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
