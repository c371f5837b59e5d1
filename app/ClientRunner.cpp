#include "app/ClientRunner.h"

#include "app/FrameStats.h"
#include "app/StopSignals.h"
#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/client/FramePacer.h"
#include "engine/platform/client/Window.h"
#include "engine/render/gl/FrameRenderer.h"
#include "engine/render/gl/ImageCodec.h"
#include "engine/render/gl/RenderAssetCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace app {

void CheckClientAssets(const engine::AssetDatabase& assets) { engine::gl::CheckRenderAssets(assets); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr double MAX_FRAME_SECONDS = 0.1; // a longer stall is not simulated in one step

double SecondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

bool BoundReached(const GameOptions& options, int64_t frames)
{
    if (options.Frames && frames >= *options.Frames) return true;
    return options.Seconds && engine::Time::FrameTime() >= *options.Seconds;
}

bool WriteScreenshot(const engine::gl::FrameRenderer& renderer, const std::filesystem::path& file)
{
    std::string error;
    if (engine::gl::ImageCodec::WritePng(file, renderer.ReadPixels(), error)) return true;
    std::fprintf(stderr, "tidewell: screenshot not written: %s\n", error.c_str());
    return false;
}

} // namespace

bool HasWindowedClient() { return true; }

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int RunWindowed(engine::Runtime& runtime, const GameOptions& options)
{
    engine::client::Window window;
    std::string error;
    if (!window.Open("Tidewell", options.Width, options.Height, error)) {
        std::fprintf(stderr, "tidewell: cannot open the game window: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<engine::gl::FrameRenderer> renderer;
    try {
        renderer = std::make_unique<engine::gl::FrameRenderer>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidewell: cannot draw on this display: %s\n", e.what());
        return 2;
    }
    if (options.Stats) runtime.Loop().SetRecording(true);

    engine::client::FramePacer pacer;
    std::vector<double> frameSeconds, drawSeconds, drawCalls, triangles;
    if (options.Stats) {
        frameSeconds.reserve(static_cast<size_t>(options.Frames.value_or(60 * 60)));
        drawSeconds.reserve(frameSeconds.capacity());
        drawCalls.reserve(frameSeconds.capacity());
        triangles.reserve(frameSeconds.capacity());
    }
    int64_t frames = 0;
    bool captured = false;
    bool written = true;
    Clock::time_point last = Clock::now();
    while (!window.CloseRequested() && !BoundReached(options, frames) && StopSignals::Received() == 0) {
        const Clock::time_point start = Clock::now();
        // A replayed script and the autoplayer keep the headless frame time, so a run plays the
        // same in a window as headless.
        const double dt = options.InputScript || options.Autoplay ? FIXED_FRAME_SECONDS
                                              : std::clamp(SecondsBetween(last, start), 0.0, MAX_FRAME_SECONDS);
        last = start;
        window.PumpEvents();
        if (window.CloseRequested()) break;
        runtime.Tick(static_cast<float>(dt));
        const Clock::time_point drawStart = Clock::now();
        renderer->Render(window.DrawableWidth(), window.DrawableHeight());
        ++frames;
        // The last frame is read back before the swap, while the back buffer still holds it.
        if (options.Screenshot && BoundReached(options, frames)) {
            written = WriteScreenshot(*renderer, *options.Screenshot);
            captured = true;
        }
        window.SwapBuffers();
        if (options.Stats) {
            const Clock::time_point end = Clock::now();
            frameSeconds.push_back(SecondsBetween(start, end));
            drawSeconds.push_back(SecondsBetween(drawStart, end));
            drawCalls.push_back(static_cast<double>(renderer->LastFrame().DrawCalls));
            triangles.push_back(static_cast<double>(renderer->LastFrame().Triangles));
        }
        pacer.Wait(engine::Time::TargetFrameRate());
    }
    // Closed before the bound (or a bound of no frames): the picture is the scene as it is.
    if (options.Screenshot && !captured) {
        renderer->Render(window.DrawableWidth(), window.DrawableHeight());
        written = WriteScreenshot(*renderer, *options.Screenshot);
    }

    std::printf("tidewell: ran %lld frames (%.1f s of game time) in a window\n", static_cast<long long>(frames),
                engine::Time::FrameTime());
    if (options.Stats) {
        std::printf("stats: frame %s\n", DescribeDurations(frameSeconds).c_str());
        std::printf("stats: physics step %s\n", DescribeDurations(runtime.Loop().FixedStepDurations()).c_str());
        // Drawing and the swap alone (a software renderer does much of its work in the swap).
        std::printf("stats: draw %s\n", DescribeDurations(drawSeconds).c_str());
        std::printf("stats: draw calls %s\n", DescribeCounts(drawCalls).c_str());
        std::printf("stats: triangles %s\n", DescribeCounts(triangles).c_str());
    }
    // The renderer's GL objects go while the context still exists.
    renderer.reset();
    return written ? 0 : 2;
}

} // namespace app
