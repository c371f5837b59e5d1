/*
 * Runs the game in a window: RunWindowed opens the window, builds the renderer, attaches the sound
 * device if there is one and then calls ClientFrame::Run once per shown frame. The loop ends on a
 * stop signal or when Run returns false, after which the screenshot is settled and the statistics
 * are printed. Window, renderer and frame must be built in that order, and the renderer dropped
 * before the window.
 */
#include "app/ClientRunner.h"

#include "app/ClientFrame.h"
#include "app/FrameStats.h"
#include "app/StopSignals.h"
#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/client/audio/OpenAlDevice.h"
#include "engine/client/FramePacer.h"
#include "engine/client/Window.h"
#include "engine/client/gl/FrameRenderer.h"
#include "engine/client/gl/ImageCodec.h"
#include "engine/client/gl/RenderAssetCheck.h"
#include "engine/scene/TimeFreeze.h"
#include "game/flow/GameSpeed.h"

#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace app {

void CheckClientAssets(const engine::AssetDatabase& assets) { engine::gl::CheckRenderAssets(assets); }

bool HasWindowedClient() { return true; }

bool HasDisplay()
{
    // A variable that is set but empty counts as unset.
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
    // A missing sound device is not an error: the reason is printed and the game runs on silent.
    if (auto device = engine::audio::OpenAlDevice::Open(error)) runtime.Audio().SetDevice(std::move(device));
    else std::printf("sound: none (%s)\n", error.c_str());

    engine::client::FramePacer pacer;
    // The constructor starts the frame clock, so slow setup placed after it would count towards
    // the first frame's time. The frame also keeps references to the renderer, window and options.
    ClientFrame frame(runtime, *renderer, window, options);
    while (StopSignals::Received() == 0 && frame.Run()) pacer.Wait(engine::Time::TargetFrameRate());
    // Must come before the renderer is dropped, as it may draw once more for a screenshot not yet
    // taken.
    const bool written = frame.Finish();
    const int64_t frames = frame.Frames();

    std::printf("tidewell: ran %lld frames (%.1f s of game time) in a window\n", static_cast<long long>(frames),
                engine::Time::FrameTime());
    if (options.Stats) {
        std::printf("stats: frame %s\n", DescribeDurations(frame.FrameSeconds()).c_str());
        std::printf("stats: physics step %s\n", DescribeDurations(runtime.Loop().FixedStepDurations()).c_str());
        // Drawing and the swap alone (a software renderer does much of its work in the swap).
        std::printf("stats: draw %s\n", DescribeDurations(frame.DrawSeconds()).c_str());
        std::printf("stats: draw calls %s\n", DescribeCounts(frame.DrawCalls()).c_str());
        std::printf("stats: triangles %s\n", DescribeCounts(frame.Triangles()).c_str());
    }
    // The renderer's GL objects go while the context still exists.
    renderer.reset();
    return written ? 0 : 2;
}

} // namespace app
