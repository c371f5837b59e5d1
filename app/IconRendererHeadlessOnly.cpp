#include "app/IconCommand.h"

#include <cstdio>

// Built when the windowed client is switched off: there is nothing to draw icons with.
namespace app {

int RenderIcons(const std::vector<IconJob>&, int, std::ostream&)
{
    std::fprintf(stderr, "tidewell: icons: this build has no windowed client to draw with\n");
    return 2;
}

} // namespace app
