#pragma once

#include "engine/core/Mat4.h"
#include "engine/client/gl/GlApi.h"

namespace engine::gl {

// The depth of the scene as the light sees it, in a depth texture read with comparison (so
// a lookup filters to a soft edge), and the matrix from the world to it. The light's square
// view is fitted round the part of the camera's view that shows shadows and moves in whole
// texels, so the edges stand still while the camera pans.
class ShadowMap {
public:
    static constexpr int SIZE = 1024;

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The light's view-projection for a light along `lightRotation`'s forward, round the
    // sphere at `centre`; `pull` metres towards the light are kept for casters out of view.
    void Fit(const Quat& lightRotation, const Vec3& centre, float radius, float pull);
    const Mat4& ViewProjection() const { return _viewProjection; }
    // Metres one texel spans.
    float TexelSize() const { return _texel; }

    // Binds the map as the target for the casters' depth and clears it; End goes back to the
    // target bound before (the screen or the scene's off-screen one) at the given size.
    void Begin();
    void End(int width, int height) const;
    GLuint Texture() const { return _texture; }

private:
    GLuint _texture = 0;
    GLuint _framebuffer = 0;
    GLuint _previous = 0; // the draw target Begin found
    Mat4 _viewProjection;
    float _texel = 1.0f;
};

} // namespace engine::gl
