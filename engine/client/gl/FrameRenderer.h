#pragma once

#include "engine/client/gl/ImagePixels.h"

#include <cstdint>
#include <memory>

namespace engine::gl {

class DrawList;
class MeshCache;
class PassTimer;
class SceneTarget;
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

    // Screens with more pixels than this draw the 3D scene at this many and stretch it over
    // the screen, the UI drawn over it at full resolution (about 1,600 x 740 on a
    // 2,340 x 1,080 phone; 1,280 x 720 and smaller draw every pixel).
    static constexpr long MAX_SCENE_PIXELS = 1'200'000;

    // One frame at the drawable's size in pixels (the viewport follows it).
    void Render(int width, int height);
    // The most pixels the 3D scene is drawn at (0: always the screen's own); for tests.
    void SetMaxScenePixels(long pixels) { _maxScenePixels = pixels; }
    // The width the last frame's 3D scene was drawn at, in pixels.
    int SceneWidth() const { return _sceneWidth; }
    // The height the last frame's 3D scene was drawn at, in pixels.
    int SceneHeight() const { return _sceneHeight; }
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
    std::unique_ptr<SceneTarget> _target; // the 3D scene when it is drawn at fewer pixels
    Counters _counters;
    long _maxScenePixels = MAX_SCENE_PIXELS;
    int _width = 0;
    int _height = 0;
    int _sceneWidth = 0;
    int _sceneHeight = 0;
};

} // namespace engine::gl
