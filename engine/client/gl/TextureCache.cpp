/*
 * Turns picture files into GPU textures on first request and hands out references to them from one
 * map keyed by path. Get by asset path decodes a file at most once, while Add stores ready pixels
 * in the same map, so a key given to Add is found by Get as well. The white texture stands in
 * whenever there is no usable picture, so callers never have to test for null. Returned references
 * stay valid while the map grows, because its entries own the textures by pointer.
 */
#include "engine/client/gl/TextureCache.h"

#include "engine/client/gl/ImageCodec.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine::gl {

namespace {

ImagePixels SolidWhite()
{
    ImagePixels p;
    p.Width = p.Height = 4;
    p.Rgba.assign(4 * 4 * 4, 255);
    return p;
}

ImagePixels SoftDot()
{
    constexpr int SIDE = 32;
    ImagePixels p;
    p.Width = p.Height = SIDE;
    p.Rgba.resize(SIDE * SIDE * 4);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / SIDE * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / SIDE * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Solid out to half the radius, then a straight fall to nothing at the rim: at d =
            // 0.75 this gives 0.5, stored as 128. The clamp also zeroes the corners, where d
            // exceeds 1.
            const float a = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            const auto v = static_cast<uint8_t>(std::lround(a * 255.0f));
            std::fill_n(p.Rgba.begin() + (y * SIDE + x) * 4, 4, v); // premultiplied white
        }
    }
    return p;
}

GLuint MakeSampler(GLint wrap)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

} // namespace

TextureCache::TextureCache()
    : _clamp(MakeSampler(GL_CLAMP_TO_EDGE)), _repeat(MakeSampler(GL_REPEAT)),
      _white(std::make_unique<GpuTexture>(SolidWhite())), _dot(std::make_unique<GpuTexture>(SoftDot()))
{
}

TextureCache::~TextureCache()
{
    glDeleteSamplers(1, &_clamp);
    glDeleteSamplers(1, &_repeat);
}

const GpuTexture& TextureCache::Get(const Texture* texture)
{
    if (!texture || texture->Path().empty()) return *_white;
    return Get(texture->Path());
}

const GpuTexture& TextureCache::Get(const std::string& assetPath)
{
    if (const auto found = _byPath.find(assetPath); found != _byPath.end())
        return found->second ? *found->second : *_white;
    // The null entry goes in before decoding starts, so a decoder error and an exception both
    // leave it behind for later calls to find.
    std::unique_ptr<GpuTexture>& entry = _byPath[assetPath];
    try {
        const auto file = Runtime::Instance().Assets().Resolve(assetPath);
        ImagePixels pixels;
        std::string error;
        if (ImageCodec::DecodeFile(file, true, pixels, error)) entry = std::make_unique<GpuTexture>(pixels);
        else Log::Write("client: picture " + assetPath + " not drawn: " + error);
    } catch (const std::exception& e) {
        Log::Write("client: picture " + assetPath + " not drawn: " + e.what());
    }
    return entry ? *entry : *_white;
}

const GpuTexture& TextureCache::Add(const std::string& key, const ImagePixels& pixels)
{
    std::unique_ptr<GpuTexture>& entry = _byPath[key];
    // Replacing destroys any texture already held under this key, so references obtained for it
    // earlier must not be used afterwards.
    entry = std::make_unique<GpuTexture>(pixels);
    return *entry;
}

} // namespace engine::gl
