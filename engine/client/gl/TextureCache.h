#pragma once

#include "engine/client/gl/GpuTexture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class Texture;
}

namespace engine::gl {

// Textures by asset path, decoded from their PNG files the first time they are drawn and
// kept for the run. A picture that cannot be read draws as plain white, with one log line.
class TextureCache {
public:
    // Makes the samplers and the white and dot textures; needs a current context.
    TextureCache();
    ~TextureCache();

    // The texture of a picture asset; white for none, for a picture made at run time (no
    // path) and for one that failed to load.
    const GpuTexture& Get(const Texture* texture);
    // The same by asset path, decoded (premultiplied) on first use.
    const GpuTexture& Get(const std::string& assetPath);
    // A texture made from pixels already in memory (a model's own pictures), under a key.
    const GpuTexture& Add(const std::string& key, const ImagePixels& pixels);
    // Plain opaque white: for things drawn without a picture.
    const GpuTexture& White() const { return *_white; }
    // A soft round dot, for particles without a picture of their own.
    const GpuTexture& Dot() const { return *_dot; }
    // Textures kept by path or key so far, pictures that failed included.
    size_t Size() const { return _byPath.size(); }
    // Sampler objects: edges clamped (sprites, UI, text) or repeated (tiled surfaces).
    GLuint ClampSampler() const { return _clamp; }
    // The repeating sampler, for textures tiled by a material's scale.
    GLuint RepeatSampler() const { return _repeat; }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    GLuint _clamp = 0;
    GLuint _repeat = 0;
    std::unique_ptr<GpuTexture> _white;
    std::unique_ptr<GpuTexture> _dot;
    // A null entry remembers a picture that failed, so it is tried (and logged) only once.
    std::unordered_map<std::string, std::unique_ptr<GpuTexture>, StringHash, std::equal_to<>> _byPath;
};

} // namespace engine::gl
