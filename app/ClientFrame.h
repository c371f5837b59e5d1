#pragma once

#include "app/CommandLine.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace engine {
class PlatformWindow;
class Runtime;
namespace gl {
class FrameRenderer;
}
} // namespace engine

namespace app {

// One frame of the windowed game: input pumped, one tick, the scene drawn, the picture
// presented. The platform calls Run once per frame: the desktop in its loop, the browser
// from its animation-frame callback; nothing in it waits.
class ClientFrame {
public:
    ClientFrame(engine::Runtime& runtime, engine::gl::FrameRenderer& renderer, engine::PlatformWindow& window,
                const GameOptions& options);

    // Runs one frame; false, having done nothing, once the window is closed or the options'
    // bound (--frames, --seconds) is reached. Writes --screenshot with the bound's last frame.
    bool Run();
    // After the last frame: the screenshot of the scene as it is when the bound was never
    // reached. Whether every screenshot asked for was written.
    bool Finish();

    int64_t Frames() const { return _frames; }
    // Per frame, when --stats asks: the whole frame, and drawing with the present.
    const std::vector<double>& FrameSeconds() const { return _frameSeconds; }
    const std::vector<double>& DrawSeconds() const { return _drawSeconds; }
    // Draw calls and triangles of each frame drawn (with --stats).
    const std::vector<double>& DrawCalls() const { return _drawCalls; }
    const std::vector<double>& Triangles() const { return _triangles; }

private:
    using Clock = std::chrono::steady_clock;

    bool BoundReached() const;

    engine::Runtime& _runtime;
    engine::gl::FrameRenderer& _renderer;
    engine::PlatformWindow& _window;
    const GameOptions& _options;
    int64_t _frames = 0;
    bool _captured = false;
    bool _written = true;
    Clock::time_point _last;
    std::vector<double> _frameSeconds;
    std::vector<double> _drawSeconds;
    std::vector<double> _drawCalls;
    std::vector<double> _triangles;
};

} // namespace app
