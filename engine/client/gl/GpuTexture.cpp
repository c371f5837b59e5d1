/*
 * Uploads RGBA bytes as the base level and lets OpenGL derive the smaller ones.
 */
#include "engine/client/gl/GpuTexture.h"

namespace engine::gl {

GpuTexture::GpuTexture(const ImagePixels& pixels, int maxLevel) : _width(pixels.Width), _height(pixels.Height)
{
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Rgba.data());
    // Set before the mipmaps are generated, because generation stops at this level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GpuTexture::~GpuTexture() { glDeleteTextures(1, &_texture); }

} // namespace engine::gl
