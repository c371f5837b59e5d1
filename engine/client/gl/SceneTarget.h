#pragma once

#include "engine/client/gl/GlApi.h"

namespace engine::gl {

// An off-screen colour, depth and stencil target the 3D scene is drawn into at fewer pixels
// than the screen has, then stretched over the screen (bilinear) before the UI is drawn on it
// at full resolution. Phones have far more pixels than their GPUs can shade every frame; the
// 3D view's soft shapes survive the stretch where text and UI edges would not.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // The size the scene is drawn at for a `width` x `height` screen: the screen's own while
    // it has at most `maxPixels`, otherwise the same shape scaled down to that many.
    static void SceneSize(int width, int height, long maxPixels, int& sceneWidth, int& sceneHeight);

    // Makes it the draw target at this size (storage made again only when the size changes).
    void Bind(int width, int height);
    // Stretches what was drawn over the whole default framebuffer, which is left bound.
    void StretchToScreen(int screenWidth, int screenHeight) const;

private:
    void Release();

    GLuint _framebuffer = 0;
    GLuint _color = 0;
    GLuint _depthStencil = 0;
    int _width = 0, _height = 0;
};

} // namespace engine::gl
