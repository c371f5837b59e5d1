// The browser's client: the same runner interface as the desktop's, on the page's canvas.
// The browser calls the frame from its animation-frame callback; nothing waits in it.
#include "app/ClientFrame.h"
#include "app/ClientRunner.h"
#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "app/web/ConsoleTail.h"
#include "app/web/StorageWatch.h"
#include "app/web/WebProbe.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/client/audio/OpenAlDevice.h"
#include "engine/client/gl/FrameRenderer.h"
#include "engine/client/gl/RenderAssetCheck.h"

#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

namespace {

// Frames between polls of the debug log and the analytics file.
constexpr int64_t CONSOLE_POLL_FRAMES = 30;
// Frames whose durations the "frames" probe describes: the last ten seconds or so.
constexpr size_t TIMED_FRAMES = 600;

// Everything a frame uses. It lives until the page closes: the browser's main loop
// outlives the call that starts it.
struct WebClient {
    engine::Runtime& Runtime;
    const GameOptions& Options;
    engine::web::WebCanvas Canvas;
    std::unique_ptr<engine::gl::FrameRenderer> Renderer;
    std::unique_ptr<ClientFrame> Frame;
    web::ConsoleTail Log;
    web::ConsoleTail Analytics;
    web::StorageWatch Storage;
    // The last TIMED_FRAMES frames: the frame function's own time, and the time from one
    // frame's start to the next (what the player sees, the browser's drawing included).
    std::vector<double> FrameSeconds;
    std::vector<double> IntervalSeconds;
    size_t NextTimed = 0;
    double LastStart = 0.0;

    WebClient(engine::Runtime& runtime, const GameOptions& options, const std::filesystem::path& dataDir)
        : Runtime(runtime), Options(options),
          Log(dataDir / GameSession::LOG_FILE, "log: ", web::ConsoleTail::Mode::KEEP),
          Analytics(dataDir / "analytics.jsonl", "analytics: ", web::ConsoleTail::Mode::DRAIN),
          Storage(dataDir / GameSession::PROGRESS_FILE)
    {
    }

    void PollConsole()
    {
        engine::Runtime::Instance().Analytics().Flush();
        Analytics.Poll();
        Log.Poll();
    }
};

// Extra fixed steps per frame the page may ask for (Module.tidewellTicksPerFrame), so a
// test of a whole stage does not wait for it in real time; only replayed and autoplayed
// runs, whose every step is the same fixed one, take them.
int ExtraTicks(const GameOptions& options)
{
    if (!options.Autoplay && !options.InputScript) return 0;
    return EM_ASM_INT({ return Math.max(0, (Module.tidewellTicksPerFrame | 0) - 1); });
}

void Finish(WebClient& client)
{
    emscripten_cancel_main_loop();
    const bool written = client.Frame->Finish();
    client.PollConsole();
    std::printf("tidewell: ran %lld frames (%.1f s of game time) in the browser\n",
                static_cast<long long>(client.Frame->Frames()), engine::Time::FrameTime());
    std::fflush(stdout);
    EM_ASM({ if (Module.tidewellExited) Module.tidewellExited($0); }, written ? 0 : 2);
}

void RecordFrameTime(WebClient& client, double startMs, double endMs)
{
    const double seconds = (endMs - startMs) / 1000.0;
    const double interval = client.LastStart > 0.0 ? (startMs - client.LastStart) / 1000.0 : seconds;
    client.LastStart = startMs;
    if (client.FrameSeconds.size() < TIMED_FRAMES) {
        client.FrameSeconds.push_back(seconds);
        client.IntervalSeconds.push_back(interval);
    } else {
        client.FrameSeconds[client.NextTimed] = seconds;
        client.IntervalSeconds[client.NextTimed] = interval;
    }
    client.NextTimed = (client.NextTimed + 1) % TIMED_FRAMES;
}

void RunFrame(void* data)
{
    WebClient& client = *static_cast<WebClient*>(data);
    for (int i = ExtraTicks(client.Options); i > 0; --i) client.Runtime.Tick(FIXED_FRAME_SECONDS);
    const double start = emscripten_get_now();
    if (!client.Frame->Run()) {
        Finish(client);
        return;
    }
    RecordFrameTime(client, start, emscripten_get_now());
    client.Storage.AfterFrame();
    if (client.Frame->Frames() == 1 || client.Frame->Frames() % CONSOLE_POLL_FRAMES == 0) client.PollConsole();
    if (client.Frame->Frames() == 1) EM_ASM({ if (Module.tidewellFirstFrame) Module.tidewellFirstFrame(); });
}

// Starting the main loop unwinds this call's callers without destroying what they hold
// (the runtime, the progress store stay alive, and the frames use them), but the exception
// handlers on the way up give the stack back down to main's level, and every later call
// from the browser (frames, input events, the test hook) would write over those objects.
// Once main has been left, the stack is moved back below this call for good.
void KeepStackBelowHere()
{
    EM_ASM({ addOnPostRun(function() { stackRestore($0); }); }, emscripten_stack_get_current());
}

// The mix plays through emscripten's OpenAL, on a Web Audio context. Browsers keep a
// context made before the player touched the page suspended (their autoplay rule), and
// emscripten resumes it only on a touch's start, which a phone's browser does not count as
// a tap; the page resumes it on its first taps instead (Module.tidewellAudio), and its
// tests listen to the output there.
void OpenSound(engine::Runtime& runtime)
{
    std::string error;
    auto device = engine::audio::OpenAlDevice::Open(error);
    if (!device) {
        std::printf("sound: none (%s)\n", error.c_str());
        return;
    }
    runtime.Audio().SetDevice(std::move(device));
    EM_ASM({
        Module.tidewellAudio = {};
        Module.tidewellAudio.context = AL.currentCtx.audioCtx;
        Module.tidewellAudio.output = AL.currentCtx.gain;
    });
}

} // namespace

// The running client, for the test hook below.
WebClient* g_client = nullptr;

void CheckClientAssets(const engine::AssetDatabase& assets) { engine::gl::CheckRenderAssets(assets); }

bool HasWindowedClient() { return true; }

bool HasDisplay() { return true; }

int RunWindowed(engine::Runtime& runtime, const GameOptions& options)
{
    if (!options.DataDir) {
        std::fprintf(stderr, "tidewell: the page passes --data-dir\n");
        return 2;
    }
    auto client = std::make_unique<WebClient>(runtime, options, *options.DataDir);
    std::string error;
    if (!client->Canvas.Open(error)) {
        std::fprintf(stderr, "tidewell: cannot draw in this browser: %s\n", error.c_str());
        return 2;
    }
    try {
        client->Renderer = std::make_unique<engine::gl::FrameRenderer>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidewell: cannot draw in this browser: %s\n", e.what());
        return 2;
    }
    if (options.Stats) runtime.Loop().SetRecording(true);
    OpenSound(runtime);
    client->Frame = std::make_unique<ClientFrame>(runtime, *client->Renderer, client->Canvas, options);
    g_client = client.release();
    // Never returns: the call's caller, and all it holds (the runtime, the progress store),
    // stays in place while the browser runs the frames.
    KeepStackBelowHere();
    emscripten_set_main_loop_arg(RunFrame, g_client, 0, 1);
    return 0;
}

} // namespace app

// The page's test hook: see WebProbe.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tidewell_probe(const char* query)
{
    static std::string answer;
    if (!app::g_client) answer = "{\"found\":false}";
    // The frame function's time (tick and draw calls; the browser draws after it returns),
    // the time between frames, and the top of the heap (it only grows: the peak so far).
    else if (std::string_view(query) == "frames")
        answer = "{\"work\":\"" + app::DescribeDurations(app::g_client->FrameSeconds) + "\",\"interval\":\"" +
                 app::DescribeDurations(app::g_client->IntervalSeconds) + "\",\"heapTop\":" +
                 std::to_string(reinterpret_cast<uintptr_t>(sbrk(0))) + "}";
    else answer = app::web::WebProbe::Answer(query);
    return answer.c_str();
}
