#include "app/ClientFrame.h"

#include "engine/core/Time.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/TimeFreeze.h"
#include "game/flow/GameSpeed.h"
#include "engine/client/gl/FrameRenderer.h"
#include "engine/client/gl/ImageCodec.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace app {

namespace {

constexpr double MAX_FRAME_SECONDS = 0.1; // a longer stall is not simulated in one step

double SecondsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

bool WriteScreenshot(const engine::gl::FrameRenderer& renderer, const std::filesystem::path& file)
{
    std::string error;
    if (engine::gl::ImageCodec::WritePng(file, renderer.ReadPixels(), error)) return true;
    std::fprintf(stderr, "tidewell: screenshot not written: %s\n", error.c_str());
    return false;
}

} // namespace

ClientFrame::ClientFrame(engine::Runtime& runtime, engine::gl::FrameRenderer& renderer, engine::PlatformWindow& window,
                         const GameOptions& options)
    : _runtime(runtime), _renderer(renderer), _window(window), _options(options), _last(Clock::now())
{
    if (!options.Stats) return;
    _frameSeconds.reserve(static_cast<size_t>(options.Frames.value_or(60 * 60)));
    _drawSeconds.reserve(_frameSeconds.capacity());
    _drawCalls.reserve(_frameSeconds.capacity());
    _triangles.reserve(_frameSeconds.capacity());
}

bool ClientFrame::BoundReached() const
{
    if (_options.Frames && _frames >= *_options.Frames) return true;
    return _options.Seconds && engine::Time::FrameTime() >= *_options.Seconds;
}

bool ClientFrame::Run()
{
    if (_window.CloseRequested() || BoundReached()) return false;
    const Clock::time_point start = Clock::now();
    // A replayed script and the autoplayer keep the headless frame time, so a run plays the
    // same in a window as headless.
    const double dt = _options.InputScript || _options.Autoplay ? FIXED_FRAME_SECONDS
                                                                : std::clamp(SecondsBetween(_last, start), 0.0, MAX_FRAME_SECONDS);
    _last = start;
    _window.PumpEvents();
    if (_window.CloseRequested()) return false;
    _runtime.Audio().SetFocused(_window.HasFocus());
    // The player's pause (the pause menu, the settings) is silent; the design's own pause
    // flag, set when a stage is won or lost, is not.
    _runtime.Audio().SetPaused(engine::TimeFreeze::IsFrozen());
    // Fast-forward plays whole engine frames of the usual length, several per shown frame,
    // so it changes nothing but the wall time. The bound counts engine frames.
    const int engineFrames = engine::TimeFreeze::IsFrozen() ? 1 : game::GameSpeed::Current();
    for (int i = 0; i < engineFrames && !BoundReached(); ++i) {
        _runtime.Tick(static_cast<float>(dt));
        ++_frames;
    }
    const Clock::time_point drawStart = Clock::now();
    _renderer.Render(_window.DrawableWidth(), _window.DrawableHeight());
    // The last frame is read back before the present, while the back buffer still holds it.
    if (_options.Screenshot && BoundReached()) {
        _written = WriteScreenshot(_renderer, *_options.Screenshot);
        _captured = true;
    }
    _window.Present();
    if (_options.Stats) {
        const Clock::time_point end = Clock::now();
        _frameSeconds.push_back(SecondsBetween(start, end));
        _drawSeconds.push_back(SecondsBetween(drawStart, end));
        _drawCalls.push_back(static_cast<double>(_renderer.LastFrame().DrawCalls));
        _triangles.push_back(static_cast<double>(_renderer.LastFrame().Triangles));
    }
    return true;
}

bool ClientFrame::Finish()
{
    // Closed before the bound (or a bound of no frames): the picture is the scene as it is.
    if (_options.Screenshot && !_captured) {
        _renderer.Render(_window.DrawableWidth(), _window.DrawableHeight());
        _written = WriteScreenshot(_renderer, *_options.Screenshot);
        _captured = true;
    }
    return _written;
}

} // namespace app
