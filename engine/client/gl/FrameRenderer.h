#pragma once

#include "engine/client/gl/ImagePixels.h"

#include <cstdint>
#include <memory>

namespace engine::gl {

class DrawList;
class MeshCache;
class PassTimer;
class QuadBatch;
class TextCache;
class TextureCache;
class UiPass;
class WorldPass;

// Draws the active scene into the current OpenGL ES 3 context: the main camera's view of
// the world, then the UI canvases over it. Make it with the context current and destroy it
// before the context goes; the caches it holds live as long as it does.
class FrameRenderer {
public:
    struct Viewport {
        // Pixels, from the bottom-left corner of the drawable.
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    struct Counters {
        // Mesh items the frame gathered.
        size_t Meshes = 0;
        // Canvases the frame drew.
        size_t Canvases = 0;
        // Draw calls the quad batch made (sprites, particles, text, UI).
        int BatchDraws = 0;
        uint64_t DrawCalls = 0; // every draw call of the frame, world and UI
        uint64_t Triangles = 0;
    };

    // Throws std::runtime_error when a shader does not compile on this device.
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // One frame at the drawable's size in pixels (the viewport follows it).
    void Render(int width, int height);
    // The pixels drawn so far this frame (the back buffer), bottom row first.
    ImagePixels ReadPixels() const;
    // The viewport the context has now, as OpenGL reports it.
    Viewport CurrentViewport() const;
    // How many OpenGL errors were raised since the last call (0 on a healthy frame).
    int TakeGlErrors() const;
    // What the last Render drew; zeros before the first.
    const Counters& LastFrame() const { return _counters; }

private:
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<MeshCache> _meshes;
    std::unique_ptr<TextCache> _text;
    std::unique_ptr<QuadBatch> _batch;
    std::unique_ptr<WorldPass> _world;
    std::unique_ptr<UiPass> _ui;
    std::unique_ptr<DrawList> _list;
    std::unique_ptr<PassTimer> _timer; // TIDEWELL_PASS_TIMES: each pass timed
    Counters _counters;
    int _width = 0;
    int _height = 0;
};

} // namespace engine::gl
