/*
 * Renders depth from the light into a square texture and supplies the matrix for looking it up.
 * Fit sets the matrix and texel size; Begin and End enclose the drawing of the casters, and the
 * texture is sampled afterwards. Begin stores the framebuffer that End binds again, so the two
 * must be called as a pair.
 */
#include "engine/client/gl/ShadowMap.h"

#include <cmath>
#include <stdexcept>

namespace engine::gl {

ShadowMap::ShadowMap()
{
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, SIZE, SIZE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With this mode a shadow sampler returns the result of comparing depths, not the depth: 1
    // where the reference is at most the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteTextures(1, &_texture);
        throw std::runtime_error("the shadow map's depth target is not supported");
    }
}

ShadowMap::~ShadowMap()
{
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
}

void ShadowMap::Fit(const Quat& lightRotation, const Vec3& centre, float radius, float pull)
{
    // Placed at the origin, not at the centre, so the texel grid used below stays fixed in the
    // world for a given light rotation.
    const Mat4 view = Mat4::View(Vec3::Zero(), lightRotation);
    Vec3 c = view.MultiplyPoint3x4(centre);
    // A radius of 32 gives texels of 64 / 1024 = 0.0625; a c.x of 1.1 then snaps down to 17
    // texels, 1.0625. The radius must not be 0, as it is divided by.
    _texel = 2.0f * radius / static_cast<float>(SIZE);
    // Whole texels across the light's view: a shadow's edge lands on the same texels however
    // the camera moves.
    c.x = std::floor(c.x / _texel) * _texel;
    c.y = std::floor(c.y / _texel) * _texel;
    // Only the near side is moved out by `pull`, towards the light.
    const float nearZ = c.z - radius - pull, farZ = c.z + radius;
    Mat4 projection;
    projection.m[0][0] = 1.0f / radius;
    projection.m[1][1] = 1.0f / radius;
    // Together with m[3][2] this maps nearZ to -1 and farZ to 1: for -20 and 10 the factor is 2/30
    // and the offset 1/3.
    projection.m[2][2] = 2.0f / (farZ - nearZ);
    projection.m[3][0] = -c.x / radius;
    projection.m[3][1] = -c.y / radius;
    projection.m[3][2] = -2.0f * nearZ / (farZ - nearZ) - 1.0f;
    _viewProjection = projection * view;
}

void ShadowMap::Begin()
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    _previous = static_cast<GLuint>(previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, SIZE, SIZE);
    // glClear obeys the depth mask, so with writes off the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(int width, int height) const
{
    glBindFramebuffer(GL_FRAMEBUFFER, _previous);
    glViewport(0, 0, width, height);
}

} // namespace engine::gl
