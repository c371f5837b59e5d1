#pragma once

#include "engine/client/gl/GlApi.h"
#include "engine/client/gl/ImagePixels.h"

namespace engine::gl {

// A 2D RGBA texture with mipmaps, owned. How it wraps is up to the sampler it is drawn with.
class GpuTexture {
public:
    // maxLevel limits the mip chain (the font atlas keeps only a few levels, so its padded
    // glyphs do not bleed into each other).
    explicit GpuTexture(const ImagePixels& pixels, int maxLevel = 1000);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    // The OpenGL texture name; owned by this object.
    GLuint Handle() const { return _texture; }
    // Pixels of the base level.
    int Width() const { return _width; }
    // Pixels of the base level.
    int Height() const { return _height; }

private:
    GLuint _texture = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace engine::gl
