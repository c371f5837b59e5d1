#pragma once

#include "app/CommandLine.h"

namespace engine {
class AssetDatabase;
class Runtime;
} // namespace engine

namespace app {

// Whether this build has the windowed client.
bool HasWindowedClient();
// Whether there is a display to open a window on: an X or Wayland display, or a video driver
// the user picked (SDL_VIDEODRIVER). Without one the video system would fall back to an
// invisible window.
bool HasDisplay();

// Decodes the pictures, models and font the loaded assets use, as the window would draw
// them; a file it could not draw is a LoadError. Nothing to do without the client.
void CheckClientAssets(const engine::AssetDatabase& assets);

// Runs the game in a window until it is closed or the options' bound (--frames, --seconds)
// is reached, writing the last frame to --screenshot when asked. The scene to start in is
// already loaded. Returns the exit status.
int RunWindowed(engine::Runtime& runtime, const GameOptions& options);

} // namespace app
