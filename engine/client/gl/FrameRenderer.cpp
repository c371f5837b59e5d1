/*
 * Draws a frame in a fixed order: gather the scene, clear, draw the world, stretch it if it was
 * drawn small, then draw the UI at full size. The world and UI passes share the texture and text
 * caches and the quad batch. The draw counters are reset before the first pass and read after the
 * last, so they cover exactly one frame.
 */
#include "engine/client/gl/FrameRenderer.h"

#include "engine/client/gl/DrawList.h"
#include "engine/client/gl/GlApi.h"
#include "engine/client/gl/MeshCache.h"
#include "engine/client/gl/PassTimer.h"
#include "engine/client/gl/QuadBatch.h"
#include "engine/client/gl/SceneTarget.h"
#include "engine/client/gl/TextCache.h"
#include "engine/client/gl/TextureCache.h"
#include "engine/client/gl/UiPass.h"
#include "engine/client/gl/WorldPass.h"
#include "engine/render/Camera.h"
#include "engine/client/gl/DrawCounter.h"
#include "engine/scene/SceneManager.h"

namespace engine::gl {

// The passes and the mesh cache take references to objects made earlier in this list, so the
// members must stay declared in this order; they are then destroyed in reverse, users before what
// they use.
FrameRenderer::FrameRenderer()
    : _textures(std::make_unique<TextureCache>()), _meshes(std::make_unique<MeshCache>(*_textures)),
      _text(std::make_unique<TextCache>()), _batch(std::make_unique<QuadBatch>()),
      _world(std::make_unique<WorldPass>(*_textures, *_meshes, *_batch, *_text)),
      _ui(std::make_unique<UiPass>(*_textures, *_batch, *_text)), _list(std::make_unique<DrawList>()),
      _timer(std::make_unique<PassTimer>()), _target(std::make_unique<SceneTarget>())
{
}

// Defined here because the header only forward-declares the classes that the unique_ptrs delete.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Render(int width, int height)
{
    // A minimised window may report 0; one pixel keeps the sizes and the viewport valid.
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    SceneTarget::SceneSize(_width, _height, _maxScenePixels, _sceneWidth, _sceneHeight);
    const bool stretched = _sceneWidth != _width || _sceneHeight != _height;
    // Bound before the clear, so the clear and the world pass both go to the smaller target.
    if (stretched) _target->Bind(_sceneWidth, _sceneHeight);
    glViewport(0, 0, _sceneWidth, _sceneHeight);
    _timer->Start();
    // Cleared apart from Collect, so that without an active scene nothing from the last one is
    // drawn.
    _list->Clear();
    if (SceneManager::Instance().HasActive()) _list->Collect(SceneManager::Instance().Active());

    const Rgba background = _list->MainCamera ? _list->MainCamera->Background : Rgba::Black();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // Clearing obeys the write masks; a previous frame may have left them off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    _timer->Mark("clear");
    _batch->ResetCounters();
    DrawCounter::Reset();
    _world->Draw(*_list, _sceneWidth, _sceneHeight, *_timer);
    if (stretched) {
        _target->StretchToScreen(_width, _height);
        // Counts the stretch as one draw call of two triangles.
        DrawCounter::Add(2);
        // The scene's viewport was smaller; the UI needs the whole screen.
        glViewport(0, 0, _width, _height);
        _timer->Mark("stretch");
    }
    _ui->Draw(*_list, _width, _height);
    _timer->Mark("ui");
    _text->EndFrame();
    _counters = {_list->Meshes.size(), _list->Canvases.size(), _batch->DrawCalls(), DrawCounter::Calls,
                 DrawCounter::Triangles};
}

// Gives an empty image before the first Render, when both sizes are still 0.
ImagePixels FrameRenderer::ReadPixels() const
{
    ImagePixels image;
    image.Width = _width;
    image.Height = _height;
    image.Rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    if (image.Rgba.empty()) return image;
    // Rows must be packed tightly to fit the buffer: at an alignment of 8, a row of 3 pixels would
    // take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
    // The screen is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < image.Rgba.size(); i += 4) image.Rgba[i] = 255;
    return image;
}

FrameRenderer::Viewport FrameRenderer::CurrentViewport() const
{
    GLint v[4] = {};
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}

// Reading an error also clears it in the context, so the next call counts only new ones.
int FrameRenderer::TakeGlErrors() const
{
    int count = 0;
    // A lost context reports errors for ever; the bound keeps this from spinning.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) ++count;
    return count;
}

} // namespace engine::gl
