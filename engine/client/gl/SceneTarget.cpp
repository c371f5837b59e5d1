/*
 * Owns one framebuffer with a colour and a depth-stencil renderbuffer and keeps it while the
 * requested size stays the same. A frame takes its size from SceneSize, calls Bind before drawing
 * the scene and StretchToScreen after it, which reads the size Bind stored. All but SceneSize need
 * the GL context current, the destructor included.
 */
#include "engine/client/gl/SceneTarget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::gl {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::SceneSize(int width, int height, long maxPixels, int& sceneWidth, int& sceneHeight)
{
    sceneWidth = width;
    sceneHeight = height;
    // Multiplied as double, so large sides cannot overflow an int.
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (maxPixels <= 0 || pixels <= static_cast<double>(maxPixels)) return;
    // One scale for both sides keeps the pixels square.
    const double scale = std::sqrt(static_cast<double>(maxPixels) / pixels);
    // 2000 x 1000 with maxPixels 500000 gives a scale of 0.5 and so 1000 x 500. Rounding down
    // stays within the limit; the minimum of 1 keeps a very thin shape from losing a side.
    sceneWidth = std::max(1, static_cast<int>(std::floor(width * scale)));
    sceneHeight = std::max(1, static_cast<int>(std::floor(height * scale)));
}

void SceneTarget::Release()
{
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    // Zeroed names and sizes make a second Release harmless and force the next Bind to build
    // again.
    _framebuffer = _color = _depthStencil = 0;
    _width = _height = 0;
}

void SceneTarget::Bind(int width, int height)
{
    if (width != _width || height != _height) {
        Release();
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            throw std::runtime_error("the scene's off-screen target is not supported");
        }
        // Stored only once the framebuffer is complete, so after a failure the next Bind tries
        // again instead of binding name 0.
        _width = width;
        _height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void SceneTarget::StretchToScreen(int screenWidth, int screenHeight) const
{
    // The depth and stencil are done with; a tiled GPU need not write them back.
    const GLenum spent[] = {GL_DEPTH_STENCIL_ATTACHMENT};
    // Acts on the framebuffer bound for drawing, so it must come before the rebinding below, while
    // the scene's target is still bound.
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, spent);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The stretch covers every pixel: the screen's old content need not be loaded.
    const GLenum old[] = {GL_COLOR, GL_DEPTH, GL_STENCIL};
    glInvalidateFramebuffer(GL_DRAW_FRAMEBUFFER, 3, old);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::gl
