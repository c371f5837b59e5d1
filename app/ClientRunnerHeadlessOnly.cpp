#include "app/ClientRunner.h"

#include <cstdio>

// Built when the windowed client is switched off: every run is headless.
namespace app {

bool HasWindowedClient() { return false; }
bool HasDisplay() { return false; }
void CheckClientAssets(const engine::AssetDatabase&) {}

int RunWindowed(engine::Runtime&, const GameOptions&)
{
    std::fprintf(stderr, "tidewell: this build has no windowed client; run with --headless\n");
    return 2;
}

} // namespace app
