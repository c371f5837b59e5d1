#include "engine/client/gl/WorldPass.h"

#include "engine/client/gl/PassTimer.h"
#include "engine/client/gl/QuadBatch.h"
#include "engine/client/gl/TextCache.h"
#include "engine/client/gl/TextureCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SeaRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/client/gl/DrawCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/WorldText.h"

#include "engine/core/MathUtil.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <exception>
#include <functional>

namespace engine::gl {

namespace {

// How much of the light reaches a point given in the shadow map's [0, 1] space: two
// filtered comparisons (each one blends 2 x 2 texels) on either side of the point, about
// uShadow.z texels off, so an edge fades over a few texels at the cost of two lookups.
#define SHADOW_LOOKUP                                                                              \
    "float Sunlit(vec3 p) {\n"                                                                     \
    "    if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) ||\n"                                   \
    "        any(greaterThan(p.xy, vec2(1.0)))) return 1.0;\n"                                    \
    "    float step = uShadow.z / float(textureSize(uShadowMap, 0).x);\n"                         \
    "    float sum = 0.0;\n"                                                                       \
    "    sum += texture(uShadowMap, vec3(p.xy + vec2(-step, step * 0.5), p.z));\n"               \
    "    sum += texture(uShadowMap, vec3(p.xy + vec2(step, -step * 0.5), p.z));\n"               \
    "    return 1.0 - uShadow.y * (1.0 - sum * 0.5);\n"                                          \
    "}\n"

const char* const MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLocal;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    // The cofactor matrix is the inverse transpose times the determinant: it keeps normals
    // square to the surface under uneven scale, and is cheaper (the length is set later).
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(determinant(m));
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vLocal = aUv;
    // Looked up a little off the surface, so that it does not shadow itself.
    vec3 n = normalize(vNormal);
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz * 0.5 + 0.5;
}
)";

// Lambert lighting from one directional light, cut by its shadows, plus an ambient that is
// brighter on what faces the sky; the arc cut (RadialArc) uses the mesh's own texture
// coordinates, clockwise from the top. A software renderer works through every branch for
// every pixel, and a shader that may discard cannot have hidden pixels rejected before it
// runs, so the shadow lookups come only in the SHADOWS variant, the arc cut only in ARC and
// the texture only in TEXTURED (a plain colour needs no lookup of a white texel).
const char* const MESH_FRAGMENT = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform bool uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSkyShare;
uniform vec3 uShadow; // unused, strength, texel step of the soft edge
uniform vec2 uArc;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLocal;
in vec3 vShadow;
out vec4 fragColor;
)" SHADOW_LOOKUP R"(
void main() {
#ifdef ARC
    if (uArc.y < 360.0) {
        vec2 p = vLocal - vec2(0.5);
        if (mod(degrees(atan(p.x, p.y)) - uArc.x + 720.0, 360.0) > uArc.y) discard;
    }
#endif
    vec4 color = vec4(uColor.rgb * uColor.a, uColor.a);
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
    if (uLit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float direct = max(dot(n, uToLight), 0.0);
#ifdef SHADOWS
        if (direct > 0.0) direct *= Sunlit(vShadow);
#endif
        color.rgb *= uAmbient * (1.0 + uSkyShare * n.y) + uLightColor * direct;
    }
    fragColor = color;
}
)";

// The outline shell: each vertex pushed out on screen, along its smoothed normal's
// direction there, by a width in pixels.
const char* const OUTLINE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aSmoothNormal;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform vec2 uPixelToClip;
uniform float uWidth;
void main() {
    vec4 clip = uViewProjection * (aModel * vec4(aPosition, 1.0));
    vec3 normal = normalize(transpose(inverse(mat3(aModel))) * aSmoothNormal);
    vec4 clipNormal = uViewProjection * vec4(normal, 0.0);
    vec2 screen = clipNormal.xy * clip.w - clip.xy * clipNormal.w;
    float len = length(screen);
    if (len > 1e-6) clip.xy += screen / len * uWidth * uPixelToClip * clip.w;
    gl_Position = clip;
}
)";

const char* const OUTLINE_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * uColor.a, uColor.a); }
)";

// The casters' depth as the light sees it.
const char* const DEPTH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

const char* const DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky: one triangle over the whole screen at the far plane, coloured by how high each
// pixel's view ray points, from the horizon colour up to the colour overhead. It is drawn
// after the opaque world, so the depth test leaves it only the pixels nothing covers. The
// far point, in homogeneous coordinates, varies linearly across the screen, so the vertices
// work it out and each pixel only divides.
const char* const SKY_VERTEX = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
in vec4 vFar;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(vFar.xyz / vFar.w - uEye);
    float up = clamp(ray.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, pow(up, 0.6)), 1.0);
}
)";

// The sea: a grid under the camera, dense where the camera looks and ever coarser out to
// the horizon, its surface rocked and lit per vertex by two running waves in world space
// (with a glint on the crests), fading into the horizon colour far off. The pixels only
// take the colour the vertices worked out: the sea covers much of the screen.
const char* const SEA_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uWave; // height, number per metre, speed, time
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uGlint;
uniform vec4 uHorizon; // rgb, and 1 when the sky has a horizon
uniform vec2 uFade;    // the distances over which the water fades into the horizon
out vec3 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    const vec2 dirs[2] = vec2[2](vec2(0.8, 0.6), vec2(-0.5, 0.87));
    const float scales[2] = float[2](1.0, 1.7);
    vec2 slope = vec2(0.0);
    float height = 0.0;
    for (int i = 0; i < 2; ++i) {
        float k = uWave.y * scales[i];
        float phase = dot(dirs[i], world.xz) * k + uWave.w * uWave.z * k;
        height += sin(phase) * uWave.x / scales[i];
        slope += dirs[i] * (cos(phase) * uWave.x * k / scales[i]);
    }
    vec3 toEye = uEye - world.xyz;
    float distance = length(toEye);
    // Far off, the ripples fade before the grid grows too coarse for them.
    float fine = 1.0 - smoothstep(uFade.x * 0.05, uFade.x * 0.25, distance);
    world.y += height * fine;
    vec3 n = normalize(vec3(-slope.x * fine, 1.0, -slope.y * fine));
    vec3 view = toEye / distance;
    float facing = clamp(dot(n, view), 0.0, 1.0);
    vec3 water = mix(uDeep, uShallow, facing * facing);
    vec3 color = water * (uAmbient * 1.2 + uLightColor * 0.45 * max(dot(n, uToLight), 0.0));
    color += uGlint * pow(max(dot(reflect(-uToLight, n), view), 0.0), 24.0) * 0.35 * fine;
    if (uHorizon.w > 0.5) color = mix(color, uHorizon.rgb, smoothstep(uFade.x, uFade.y, distance));
    vColor = color;
    gl_Position = uViewProjection * world;
}
)";

const char* const SEA_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// How far from the camera shadows are drawn, in metres along its view.
constexpr float SHADOW_DISTANCE = 90.0f;
// The height of the ground that shadows fall on, and how far above it casters reach, metres.
constexpr float SHADOW_GROUND = 0.0f;
constexpr float SHADOW_HEADROOM = 3.0f;
// Casters whose bounding sphere's radius is smaller, in shadow map texels, throw none.
constexpr float SMALLEST_CASTER_TEXELS = 4.0f;
// Casters this far behind the shadowed part of the view, towards the light, still cast into it.
constexpr float SHADOW_PULL = 40.0f;

// Outline widths are pixels on a screen 720 pixels high, and scale with the screen.
constexpr float OUTLINE_REFERENCE_HEIGHT = 720.0f;
constexpr uint8_t STENCIL_OUTLINED = 1;

Rgba Multiply(const Rgba& a, const Rgba& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool IsTransparent(const Material* m, const MeshCache::Part& part)
{
    return part.Blend || (m && (m->Transparent || m->Shader == "Sprite"));
}

// The visible sector of a RadialArc surface: start and sweep in degrees.
void ArcOf(const Material* m, float& start, float& sweep)
{
    start = 0.0f;
    sweep = QuadBatch::FULL_ARC;
    if (!m || m->Shader != "RadialArc") return;
    start = m->GetFloat("_Angle");
    if (m->HasFloat("_Arc2")) sweep = std::clamp(m->GetFloat("_Arc2"), 0.0f, QuadBatch::FULL_ARC);
}

// What tells one outline's look from another's, for grouping equal ones.
std::array<float, 5> OutlineKey(const Outline& o)
{
    const Rgba& c = o.Color();
    return {o.Width(), c.r, c.g, c.b, c.a};
}

// The largest stretch a placement gives any direction: a bounding sphere's radius grows by it.
float MaxScale(const Mat4& m)
{
    float largest = 0.0f;
    for (int c = 0; c < 3; ++c)
        largest = std::max(largest, m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]);
    return std::sqrt(largest);
}

Rgba LerpColor(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The sea's grid: a square of side 2 in the XZ plane, facing up, scaled to its reach. Grid
// lines are spaced mostly by the cube of their place, so cells are about a metre across at
// the middle (under what the camera looks at, mostly hidden by the board: finer cells there
// would only be tiny triangles to set up) and grow towards the edge.
MeshGeometry SeaGrid()
{
    constexpr int CELLS = 64;
    MeshGeometry g;
    const Vec3 up{0, 1, 0};
    const auto at = [](int i) {
        const float u = static_cast<float>(i) / (CELLS / 2) - 1.0f;
        return u * (0.1f + 0.9f * u * u);
    };
    for (int z = 0; z <= CELLS; ++z)
        for (int x = 0; x <= CELLS; ++x) g.AddVertex({at(x), 0, at(z)}, up, {0, 0});
    for (int z = 0; z < CELLS; ++z) {
        for (int x = 0; x < CELLS; ++x) {
            const auto a = static_cast<uint32_t>(z * (CELLS + 1) + x);
            g.AddFacingQuad(a, a + 1, a + CELLS + 2, a + CELLS + 1);
        }
    }
    return g;
}

} // namespace

WorldPass::WorldPass(TextureCache& textures, MeshCache& meshes, QuadBatch& batch, TextCache& text)
    : _textures(textures), _meshes(meshes), _batch(batch), _text(text),
      _outlineProgram("outline", OUTLINE_VERTEX, OUTLINE_FRAGMENT),
      _depthProgram("depth", DEPTH_VERTEX, DEPTH_FRAGMENT), _skyProgram("sky", SKY_VERTEX, SKY_FRAGMENT),
      _seaProgram("sea", SEA_VERTEX, SEA_FRAGMENT), _seaMesh(SeaGrid())
{
    for (int index = 0; index < MESH_VARIANTS; ++index) {
        const bool arc = index & 4, shadows = index & 2, textured = index & 1;
        const std::string defines = std::string(arc ? "#define ARC 1\n" : "") + (shadows ? "#define SHADOWS 1\n" : "") +
                                    (textured ? "#define TEXTURED 1\n" : "");
        MeshVariant& v = _meshVariants[index];
        v.Program = std::make_unique<ShaderProgram>("mesh", MESH_VERTEX, MESH_FRAGMENT, defines);
        const ShaderProgram& m = *v.Program;
        v.U = {m.Uniform("uViewProjection"), m.Uniform("uUvTransform"), m.Uniform("uColor"),
               m.Uniform("uLit"),            m.Uniform("uToLight"),     m.Uniform("uLightColor"),
               m.Uniform("uAmbient"),        m.Uniform("uArc"),         m.Uniform("uSkyShare"),
               m.Uniform("uShadow"),         m.Uniform("uShadowMatrix"), m.Uniform("uShadowOffset")};
        m.Use();
        glUniform1i(m.Uniform("uTexture"), 0);
        glUniform1i(m.Uniform("uShadowMap"), SHADOW_UNIT);
    }
    const ShaderProgram& o = _outlineProgram;
    _outline = {o.Uniform("uViewProjection"), o.Uniform("uPixelToClip"), o.Uniform("uWidth"), o.Uniform("uColor")};
    _depthViewProjection = _depthProgram.Uniform("uViewProjection");
    const ShaderProgram& k = _skyProgram;
    _sky = {k.Uniform("uInverseViewProjection"), k.Uniform("uEye"), k.Uniform("uTop"), k.Uniform("uHorizon")};
    const ShaderProgram& w = _seaProgram;
    _sea = {w.Uniform("uViewProjection"), w.Uniform("uEye"),    w.Uniform("uToLight"),
            w.Uniform("uLightColor"),     w.Uniform("uAmbient"), w.Uniform("uWave"),
            w.Uniform("uDeep"),           w.Uniform("uShallow"), w.Uniform("uGlint"),
            w.Uniform("uHorizon"),        w.Uniform("uFade")};
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_skyVao);
    try {
        _shadowMap = std::make_unique<ShadowMap>();
    } catch (const std::exception&) {
        _shadowMap.reset(); // a device without depth textures draws no shadows
    }
}

WorldPass::~WorldPass()
{
    glDeleteVertexArrays(1, &_skyVao);
    glDeleteBuffers(1, &_instanceBuffer);
}

void WorldPass::Draw(const DrawList& list, int width, int height, PassTimer& timer)
{
    if (!list.MainCamera) return;
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    SetCamera(*list.MainCamera, height);
    SetLight(list.Sun);
    Resolve(list, height);
    ResolveCasters(list);
    SortTransparent(list);
    UploadInstances(list);
    timer.Mark("gather");
    DrawShadows(width, height);
    timer.Mark("shadows");

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawOpaque();
    timer.Mark("opaque");
    DrawSea(list);
    timer.Mark("sea");
    if (!SeaHidesSky(list)) DrawSky(*list.MainCamera);
    timer.Mark("sky");
    DrawOutlines(width, height);
    timer.Mark("outlines");

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawTransparent(list);
    timer.Mark("transparent");
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

void WorldPass::SetCamera(const Camera& camera, int height)
{
    _viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    _frustum = ViewFrustum(_viewProjection);
    _nearClip = camera.NearClip;
    _farClip = camera.FarClip;
    _fieldOfView = camera.FieldOfView;
    _aspect = camera.Aspect();
    _pixelsPerUnitAtOne =
        static_cast<float>(height) * 0.5f / std::tan(camera.FieldOfView * 0.5f * PI / 180.0f);
    const Transform& t = camera.GetTransform();
    _cameraPosition = t.Position();
    _cameraRight = t.Right();
    _cameraUp = t.Up();
    _cameraForward = t.Forward();
    _tanHalfFov = std::tan(camera.FieldOfView * 0.5f * DEG2RAD);
    for (const MeshVariant& v : _meshVariants) {
        v.Program->Use();
        glUniformMatrix4fv(v.U.ViewProjection, 1, GL_FALSE, &_viewProjection.m[0][0]);
    }
    _outlineProgram.Use();
    glUniformMatrix4fv(_outline.ViewProjection, 1, GL_FALSE, &_viewProjection.m[0][0]);
}

void WorldPass::SetLight(const Light* sun)
{
    // Without a light the lit surfaces show their own colours, as if under white ambient.
    Vec3 toLight{0, 1, 0}, color, ambient{1, 1, 1};
    if (sun) {
        toLight = -sun->GetTransform().Forward().Normalized();
        color = Vec3{sun->Color.r, sun->Color.g, sun->Color.b} * sun->Intensity;
        ambient = {sun->Ambient.r, sun->Ambient.g, sun->Ambient.b};
    }
    _toLight = toLight;
    _lightColor = color;
    _ambient = ambient;
    for (const MeshVariant& v : _meshVariants) {
        v.Program->Use();
        glUniform3f(v.U.ToLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(v.U.LightColor, color.x, color.y, color.z);
        glUniform3f(v.U.Ambient, ambient.x, ambient.y, ambient.z);
        glUniform1f(v.U.SkyShare, sun ? sun->SkyShare : 0.0f);
    }
    _shadowsOn = sun && sun->Shadows && _shadowMap;
    if (_shadowsOn) FitShadows(*sun);
    _shadowStrength = sun ? sun->ShadowStrength : 0.0f;
    _softness = sun ? sun->Softness : 1.0f;
}

void WorldPass::FitShadows(const Light& sun)
{
    // A sphere round the part of the ground the camera sees (each corner's view ray up to
    // where it meets the ground, or the shadows' distance), raised by what stands on it; its
    // size is kept to whole metres so that the texels keep their size as the camera turns.
    const float range = std::min(SHADOW_DISTANCE, _farClip);
    const float halfHeight = std::tan(_fieldOfView * 0.5f * PI / 180.0f), halfWidth = halfHeight * _aspect;
    Vec3 corners[8];
    int n = 0;
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            const Vec3 ray = _cameraForward + _cameraRight * (sx * halfWidth) + _cameraUp * (sy * halfHeight);
            float depth = range;
            if (ray.y < 0.0f) depth = std::clamp((SHADOW_GROUND - _cameraPosition.y) / ray.y, _nearClip, range);
            corners[n++] = _cameraPosition + ray * _nearClip;
            corners[n++] = _cameraPosition + ray * depth;
        }
    }
    Vec3 centre;
    for (const Vec3& c : corners) centre += c * 0.125f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, (c - centre).Magnitude());
    _shadowMap->Fit(sun.GetTransform().Rotation(), centre, std::ceil(radius + SHADOW_HEADROOM), SHADOW_PULL);
    _shadowFrustum = ViewFrustum(_shadowMap->ViewProjection());
}

void WorldPass::BoundsOf(const DrawList::MeshItem& item, const MeshCache::Model& model, Vec3& centre, float& radius)
{
    // One sphere around the whole model: the parts of a model are seen or not together
    // often enough that testing them one by one would not pay.
    const float scale = MaxScale(item.World);
    const GpuMesh& first = *model.front().Shape;
    centre = item.World.MultiplyPoint3x4(first.BoundsCentre());
    radius = first.BoundsRadius() * scale;
    for (const MeshCache::Part& part : model)
        radius = std::max(radius, (item.World.MultiplyPoint3x4(part.Shape->BoundsCentre()) - centre).Magnitude() +
                                      part.Shape->BoundsRadius() * scale);
}

float WorldPass::PixelsAt(const Vec3& centre, float radius) const
{
    const float depth = std::max(DepthOf(centre), _nearClip);
    return radius * _pixelsPerUnitAtOne / depth;
}

void WorldPass::Resolve(const DrawList& list, int height)
{
    _opaque.clear();
    _transparent.clear();
    _outlined.clear();
    const float outlineScale = static_cast<float>(height) / OUTLINE_REFERENCE_HEIGHT;
    for (const DrawList::MeshItem& item : list.Meshes) {
        const MeshCache::Model* finest = _meshes.Find(*item.Shape);
        if (!finest || finest->empty()) continue;
        Vec3 centre;
        float radius;
        BoundsOf(item, *finest, centre, radius);
        float seen = radius;
        // The outline shell reaches its width in pixels beyond the mesh.
        if (item.Outlined)
            seen += item.Outlined->Width() * outlineScale * std::max(DepthOf(centre), _nearClip) / _pixelsPerUnitAtOne;
        if (!_frustum.SeesSphere(centre, seen)) continue;
        const MeshCache::Model* model = _meshes.Find(*item.Shape, PixelsAt(centre, radius));
        // The far side of its bounds: a large mesh behind others (the ground under the
        // board's objects) goes after them.
        const float depth = DepthOf(centre) + radius;
        for (const MeshCache::Part& part : *model) {
            const MeshDraw draw{&item, &part, 0, depth};
            (IsTransparent(item.Surface, part) ? _transparent : _opaque).push_back(draw);
            if (item.Outlined) _outlined.push_back(draw);
        }
    }
    SortOpaque();
    // Outlines likewise by shape and then look, so that each run is one draw of marks and
    // one of shells.
    std::stable_sort(_outlined.begin(), _outlined.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.Part != b.Part) return std::less<>{}(a.Part, b.Part);
        return OutlineKey(*a.Item->Outlined) < OutlineKey(*b.Item->Outlined);
    });
}

void WorldPass::SortOpaque()
{
    // Equal shapes with equal surfaces side by side, near to far among them: each run
    // becomes one instanced draw.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.Part != b.Part) return std::less<>{}(a.Part, b.Part);
        if (a.Item->Surface != b.Item->Surface) return std::less<>{}(a.Item->Surface, b.Item->Surface);
        return a.Depth < b.Depth;
    });
    // The runs near to far by their nearest member, so that the depth test turns away the
    // hidden pixels of what comes later before they are shaded.
    _runs.clear();
    for (size_t i = 0; i < _opaque.size();) {
        size_t end = i + 1;
        while (end < _opaque.size() && _opaque[end].Part == _opaque[i].Part &&
               _opaque[end].Item->Surface == _opaque[i].Item->Surface)
            ++end;
        _runs.push_back({_opaque[i].Depth, static_cast<uint32_t>(i), static_cast<uint32_t>(end)});
        i = end;
    }
    std::stable_sort(_runs.begin(), _runs.end(), [](const Run& a, const Run& b) { return a.Depth < b.Depth; });
    _reordered.clear();
    for (const Run& r : _runs) _reordered.insert(_reordered.end(), _opaque.begin() + r.First, _opaque.begin() + r.End);
    _opaque.swap(_reordered);
}

void WorldPass::UploadInstances(const DrawList& list)
{
    _instances.clear();
    for (std::vector<MeshDraw>* draws : {&_opaque, &_transparent, &_outlined, &_casters}) {
        for (MeshDraw& d : *draws) {
            d.Instance = static_cast<uint32_t>(_instances.size());
            _instances.push_back(d.Item->World);
        }
    }
    if (list.Sea) {
        // The sea's grid moves with the camera in steps of whole waves, so that its
        // ripples, worked out in world space, never slide.
        // Centred where the camera looks at the water, or under it when it looks up.
        const float step = list.Sea->WaveLength * 4.0f;
        Vec3 aim = _cameraPosition;
        if (_cameraForward.y < -0.05f) {
            const float along = std::min((list.Sea->Level - _cameraPosition.y) / _cameraForward.y, list.Sea->Reach * 0.2f);
            if (along > 0.0f) aim = _cameraPosition + _cameraForward * along;
        }
        const Vec3 at{std::round(aim.x / step) * step, list.Sea->Level, std::round(aim.z / step) * step};
        _seaCentre = at;
        _seaInstance = static_cast<uint32_t>(_instances.size());
        _instances.push_back(Mat4::TRS(at, Quat::Identity(), Vec3::One() * list.Sea->Reach));
    }
    if (_instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The buffer keeps its storage while the frames fit in it, so a steady scene allocates
    // nothing; new storage each frame would also do, but costs the driver an allocation.
    const auto bytes = static_cast<GLsizeiptr>(_instances.size() * sizeof(Mat4));
    if (bytes > _instanceBytes) {
        _instanceBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, _instanceBytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _instances.data());
}

void WorldPass::ResolveCasters(const DrawList& list)
{
    _casters.clear();
    if (!_shadowsOn) return;
    for (const DrawList::MeshItem& item : list.Meshes) {
        if (!item.CastsShadow) continue;
        const MeshCache::Model* finest = _meshes.Find(*item.Shape);
        if (!finest || finest->empty()) continue;
        Vec3 centre;
        float radius;
        BoundsOf(item, *finest, centre, radius);
        // Things a few texels across (grass, pebbles) throw no shadow worth drawing.
        if (radius < _shadowMap->TexelSize() * SMALLEST_CASTER_TEXELS || !_shadowFrustum.SeesSphere(centre, radius))
            continue;
        // A shadow's edge is soft: the coarsest shape throws the same one.
        const MeshCache::Model* model = _meshes.Find(*item.Shape, 0.0f);
        for (const MeshCache::Part& part : *model) {
            if (!IsTransparent(item.Surface, part)) _casters.push_back({&item, &part});
        }
    }
    std::stable_sort(_casters.begin(), _casters.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return std::less<>{}(a.Part, b.Part); });
}

uint64_t WorldPass::CasterSignature() const
{
    // FNV-1a over the light's view and every caster's shape and placement.
    uint64_t hash = 1469598103934665603ull;
    const auto add = [&hash](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    add(&_shadowMap->ViewProjection().m[0][0], sizeof(Mat4));
    for (const MeshDraw& d : _casters) {
        add(&d.Part, sizeof(d.Part));
        add(&d.Item->World.m[0][0], sizeof(Mat4));
    }
    return hash;
}

bool WorldPass::ShadowMapDue()
{
    if (!_shadowsOn || _casters.empty()) {
        _shadowKept = false;
        return false;
    }
    const uint64_t signature = CasterSignature();
    // Nothing moved: the map drawn before still holds (a hub, a menu over a still board).
    if (_shadowKept && signature == _shadowSignature) return false;
    _shadowSignature = signature;
    return true;
}

void WorldPass::DrawShadows(int width, int height)
{
    if (ShadowMapDue()) {
        _shadowKept = true;
        _keptShadowMatrix = _shadowMap->ViewProjection();
        _keptShadowTexel = _shadowMap->TexelSize();
        _shadowMap->Begin();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Pushed back a little, so that lit surfaces do not shadow themselves in stripes.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        _depthProgram.Use();
        glUniformMatrix4fv(_depthViewProjection, 1, GL_FALSE, &_shadowMap->ViewProjection().m[0][0]);
        for (size_t i = 0; i < _casters.size();) {
            size_t end = i + 1;
            while (end < _casters.size() && _casters[end].Part == _casters[i].Part) ++end;
            _casters[i].Part->Shape->DrawInstances(_instanceBuffer, _casters[i].Instance, static_cast<GLsizei>(end - i));
            i = end;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        _shadowMap->End(width, height);
    }
    // The map is read with the light's view it was drawn with, which may be last frame's.
    const bool drawn = _shadowKept;
    const float on = drawn ? 1.0f : 0.0f;
    const Mat4 matrix = drawn ? _keptShadowMatrix : Mat4::Identity();
    const float offset = drawn ? _keptShadowTexel * 1.5f : 0.0f;
    _shadowsDrawn = drawn;
    for (const MeshVariant& v : _meshVariants) {
        v.Program->Use();
        glUniform3f(v.U.Shadow, on, _shadowStrength, _softness);
        glUniformMatrix4fv(v.U.ShadowMatrix, 1, GL_FALSE, &matrix.m[0][0]);
        glUniform1f(v.U.ShadowOffset, offset);
    }
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, _shadowMap ? _shadowMap->Texture() : 0);
    glBindSampler(SHADOW_UNIT, 0); // the texture's own comparison and filtering
    glActiveTexture(GL_TEXTURE0);
}

void WorldPass::DrawSky(const Camera& camera)
{
    if (camera.Horizon.a <= 0.0f) return;
    // At the far plane, where the cleared depth is: only the pixels nothing covers pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _skyProgram.Use();
    const Mat4 inverse = _viewProjection.Inverse();
    glUniformMatrix4fv(_sky.InverseViewProjection, 1, GL_FALSE, &inverse.m[0][0]);
    glUniform3f(_sky.Eye, _cameraPosition.x, _cameraPosition.y, _cameraPosition.z);
    glUniform3f(_sky.Top, camera.Background.r, camera.Background.g, camera.Background.b);
    glUniform3f(_sky.Horizon, camera.Horizon.r, camera.Horizon.g, camera.Horizon.b);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    DrawCounter::Add(1);
    glDepthMask(GL_TRUE);
}

bool WorldPass::SeaHidesSky(const DrawList& list) const
{
    // Looking down over the water, the top corners of the view reach the sea within its grid
    // and the far plane: every pixel below them shows the sea or the board.
    if (!list.Sea || _cameraPosition.y <= list.Sea->Level) return false;
    const float halfHeight = _tanHalfFov, halfWidth = halfHeight * _aspect;
    const float inside = list.Sea->Reach * 0.9f;
    for (const float sx : {-1.0f, 1.0f}) {
        const Vec3 ray = _cameraForward + _cameraRight * (sx * halfWidth) + _cameraUp * halfHeight;
        if (ray.y >= -1e-4f) return false;
        const float along = (list.Sea->Level - _cameraPosition.y) / ray.y;
        const Vec3 hit = _cameraPosition + ray * along;
        if (std::abs(hit.x - _seaCentre.x) > inside || std::abs(hit.z - _seaCentre.z) > inside) return false;
        // `along` is the depth along the view: the ray's forward part is 1.
        if (along > _farClip * 0.95f) return false;
    }
    return true;
}

void WorldPass::DrawSea(const DrawList& list)
{
    if (!list.Sea) return;
    const SeaRenderer& sea = *list.Sea;
    const Camera& camera = *list.MainCamera;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    _seaProgram.Use();
    glUniformMatrix4fv(_sea.ViewProjection, 1, GL_FALSE, &_viewProjection.m[0][0]);
    glUniform3f(_sea.Eye, _cameraPosition.x, _cameraPosition.y, _cameraPosition.z);
    glUniform3f(_sea.ToLight, _toLight.x, _toLight.y, _toLight.z);
    glUniform3f(_sea.LightColor, _lightColor.x, _lightColor.y, _lightColor.z);
    glUniform3f(_sea.Ambient, _ambient.x, _ambient.y, _ambient.z);
    // Game time, wrapped so that the phase keeps its precision in long runs.
    const auto time = static_cast<float>(std::fmod(Time::FrameTime(), 3600.0));
    glUniform4f(_sea.Wave, sea.WaveHeight, 2.0f * PI / sea.WaveLength, sea.WaveSpeed, time);
    glUniform3f(_sea.Deep, sea.Deep.r, sea.Deep.g, sea.Deep.b);
    glUniform3f(_sea.Shallow, sea.Shallow.r, sea.Shallow.g, sea.Shallow.b);
    glUniform3f(_sea.Glint, sea.Glint.r, sea.Glint.g, sea.Glint.b);
    glUniform4f(_sea.Horizon, camera.Horizon.r, camera.Horizon.g, camera.Horizon.b, camera.Horizon.a > 0.0f ? 1.0f : 0.0f);
    glUniform2f(_sea.Fade, sea.Reach * 0.35f, sea.Reach * 0.95f);
    _seaMesh.DrawInstances(_instanceBuffer, _seaInstance, 1);
}

void WorldPass::DrawOpaque()
{
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = 0; i < _opaque.size();) {
        size_t end = i + 1;
        while (end < _opaque.size() && _opaque[end].Part == _opaque[i].Part &&
               _opaque[end].Item->Surface == _opaque[i].Item->Surface)
            ++end;
        DrawMesh(_opaque[i], static_cast<GLsizei>(end - i));
        i = end;
    }
}

void WorldPass::DrawMesh(const MeshDraw& draw, GLsizei instances)
{
    SetSurface(draw);
    draw.Part->Shape->DrawInstances(_instanceBuffer, draw.Instance, instances);
}

void WorldPass::SetSurface(const MeshDraw& draw)
{
    const Material* m = draw.Item->Surface;
    const MeshCache::Part& part = *draw.Part;
    if (part.DoubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    const GpuTexture* texture = m && m->MainTexture ? &_textures.Get(m->MainTexture.get()) : part.Picture;
    if (!texture) texture = &_textures.White();
    glBindTexture(GL_TEXTURE_2D, texture->Handle());
    const Vec2 scale = m ? m->MainTextureScale : Vec2{1, 1};
    const Vec2 offset = m ? m->MainTextureOffset : Vec2{0, 0};
    const bool tiled = scale.x != 1.0f || scale.y != 1.0f || offset.x != 0.0f || offset.y != 0.0f;
    glBindSampler(0, tiled ? _textures.RepeatSampler() : _textures.ClampSampler());

    const Rgba color = Multiply(m ? m->Color : Rgba::White(), part.BaseColor);
    float arcStart, arcSweep;
    ArcOf(m, arcStart, arcSweep);
    const MeshVariant& v =
        _meshVariants[MeshVariantIndex(arcSweep < QuadBatch::FULL_ARC, _shadowsDrawn, texture != &_textures.White())];
    v.Program->Use();
    glUniform4f(v.U.UvTransform, scale.x, scale.y, offset.x, offset.y);
    glUniform4f(v.U.Color, color.r, color.g, color.b, color.a);
    glUniform1i(v.U.Lit, !m || m->Shader == "Standard" ? 1 : 0);
    glUniform2f(v.U.Arc, arcStart, arcSweep);
}

void WorldPass::DrawOutlines(int width, int height)
{
    if (_outlined.empty()) return;
    _outlineProgram.Use();
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glUniform2f(_outline.PixelToClip, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));

    // Marks: the outlined meshes themselves, through anything in front, colour untouched.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, STENCIL_OUTLINED, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(_outline.Width, 0.0f);
    for (size_t i = 0; i < _outlined.size();) {
        size_t end = i + 1;
        while (end < _outlined.size() && _outlined[end].Part == _outlined[i].Part) ++end;
        _outlined[i].Part->Shape->DrawInstances(_instanceBuffer, _outlined[i].Instance, static_cast<GLsizei>(end - i));
        i = end;
    }

    // Shells: only outside the marks, and each pixel once (it is marked as it is drawn), so
    // a translucent outline does not darken where the shell overlaps itself.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, STENCIL_OUTLINED, 0xFF);
    const float scale = static_cast<float>(height) / OUTLINE_REFERENCE_HEIGHT;
    for (size_t i = 0; i < _outlined.size();) {
        const MeshDraw& d = _outlined[i];
        const auto key = OutlineKey(*d.Item->Outlined);
        size_t end = i + 1;
        while (end < _outlined.size() && _outlined[end].Part == d.Part && OutlineKey(*_outlined[end].Item->Outlined) == key)
            ++end;
        const Rgba& c = d.Item->Outlined->Color();
        glUniform4f(_outline.Color, c.r, c.g, c.b, c.a);
        glUniform1f(_outline.Width, d.Item->Outlined->Width() * scale);
        d.Part->Shape->DrawInstances(_instanceBuffer, d.Instance, static_cast<GLsizei>(end - i));
        i = end;
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void WorldPass::SortTransparent(const DrawList& list)
{
    _sorted.clear();
    for (size_t i = 0; i < _transparent.size(); ++i)
        _sorted.push_back({DepthOf(_transparent[i].Item->World.Translation()), Kind::Mesh, static_cast<uint32_t>(i)});
    for (size_t i = 0; i < list.Sprites.size(); ++i)
        _sorted.push_back(
            {DepthOf(list.Sprites[i]->GetTransform().Position()), Kind::Sprite, static_cast<uint32_t>(i)});
    for (size_t i = 0; i < list.Lines.size(); ++i) {
        const LineRenderer& l = *list.Lines[i];
        if (l.Positions.size() < 2) continue;
        const Vec3 middle = (l.Positions.front() + l.Positions.back()) * 0.5f;
        const Vec3 world = l.UseWorldSpace ? middle : l.GetTransform().TransformPoint(middle);
        _sorted.push_back({DepthOf(world), Kind::Line, static_cast<uint32_t>(i)});
    }
    for (size_t i = 0; i < list.Emitters.size(); ++i) {
        if (list.Emitters[i]->Particles().empty()) continue;
        _sorted.push_back(
            {DepthOf(list.Emitters[i]->GetTransform().Position()), Kind::Emitter, static_cast<uint32_t>(i)});
    }
    if (_text.Ready()) {
        for (size_t i = 0; i < list.Texts.size(); ++i)
            _sorted.push_back(
                {DepthOf(list.Texts[i]->GetTransform().Position()), Kind::Text, static_cast<uint32_t>(i)});
    }
    // Far to near; equal depths keep tree order.
    std::stable_sort(_sorted.begin(), _sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return a.Depth > b.Depth; });
    // The meshes in drawing order, so that their matrices follow each other in the instance
    // buffer and a run of equal ones in that order is one draw.
    _reordered.clear();
    for (Sorted& s : _sorted) {
        if (s.What != Kind::Mesh) continue;
        _reordered.push_back(_transparent[s.Index]);
        s.Index = static_cast<uint32_t>(_reordered.size() - 1);
    }
    _transparent.swap(_reordered);
}

void WorldPass::DrawTransparent(const DrawList& list)
{
    _batch.Begin(_viewProjection);
    for (size_t i = 0; i < _sorted.size(); ++i) {
        const Sorted& s = _sorted[i];
        switch (s.What) {
        case Kind::Mesh: {
            const MeshDraw& first = _transparent[s.Index];
            size_t end = i + 1;
            while (end < _sorted.size() && _sorted[end].What == Kind::Mesh &&
                   _transparent[_sorted[end].Index].Part == first.Part &&
                   _transparent[_sorted[end].Index].Item->Surface == first.Item->Surface)
                ++end;
            _batch.Flush();
            DrawMesh(first, static_cast<GLsizei>(end - i));
            glDisable(GL_CULL_FACE);
            i = end - 1;
            break;
        }
        case Kind::Sprite: AddSprite(*list.Sprites[s.Index]); break;
        case Kind::Line: AddLine(*list.Lines[s.Index]); break;
        case Kind::Emitter: AddParticles(*list.Emitters[s.Index]); break;
        case Kind::Text: AddWorldText(*list.Texts[s.Index]); break;
        }
    }
    _batch.Flush();
}

void WorldPass::AddQuad(const Vec3 corners[4], const Rgba& color, const float uv[4], float arcStart, float arcSweep)
{
    // uv: u0, v0 at corner 0 and u1, v1 at corner 2; corners run counter-clockwise from the
    // bottom-left.
    BatchVertex v[4];
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    const float ls[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i] = {
            {corners[i].x, corners[i].y, corners[i].z}, {us[i], vs[i]}, {}, {ls[i][0], ls[i][1]}, {arcStart, arcSweep}};
        QuadBatch::PackColor(color, v[i].Color);
    }
    _batch.Add(v[0], v[1], v[2], v[3]);
}

void WorldPass::AddSprite(const SpriteRenderer& sprite)
{
    const Material* m = sprite.SharedMaterial().get();
    const Texture* picture = sprite.Picture ? sprite.Picture.get() : (m ? m->MainTexture.get() : nullptr);
    _batch.SetTexture(_textures.Get(picture).Handle(), _textures.ClampSampler());
    const Rgba color = Multiply(sprite.Color, m ? m->Color : Rgba::White());
    if (color.a <= 0.0f) return;
    float arcStart, arcSweep;
    ArcOf(m, arcStart, arcSweep);
    if (arcSweep <= 0.0f) return;
    const Mat4 world = sprite.GetTransform().LocalToWorld();
    const float hx = sprite.Size.x * 0.5f, hy = sprite.Size.y * 0.5f;
    if (!_frustum.SeesSphere(world.Translation(), std::sqrt(hx * hx + hy * hy) * MaxScale(world))) return;
    const Vec3 corners[4] = {world.MultiplyPoint3x4({-hx, -hy, 0}), world.MultiplyPoint3x4({hx, -hy, 0}),
                             world.MultiplyPoint3x4({hx, hy, 0}), world.MultiplyPoint3x4({-hx, hy, 0})};
    const float uv[4] = {0, 0, 1, 1};
    AddQuad(corners, color, uv, arcStart, arcSweep);
}

void WorldPass::AddLine(const LineRenderer& line)
{
    const Material* m = line.SharedMaterial().get();
    _batch.SetTexture(_textures.Get(m ? m->MainTexture.get() : nullptr).Handle(), _textures.ClampSampler());
    const Rgba tint = m ? m->Color : Rgba::White();
    const size_t n = line.Positions.size();
    const Mat4 local = line.GetTransform().LocalToWorld();
    const auto point = [&](size_t i) {
        return line.UseWorldSpace ? line.Positions[i] : local.MultiplyPoint3x4(line.Positions[i]);
    };
    // Each point gets a sideways offset across the view, along the strip's direction there,
    // so the ribbon faces the camera and neighbouring segments meet.
    const auto side = [&](size_t i, const Vec3& p, float width) {
        const Vec3 along = point(std::min(i + 1, n - 1)) - point(i > 0 ? i - 1 : 0);
        Vec3 s = Vec3::Cross(along, _cameraPosition - p).Normalized();
        if (s == Vec3::Zero()) s = _cameraUp;
        return s * (width * 0.5f);
    };
    Vec3 p0 = point(0);
    Vec3 s0 = side(0, p0, line.StartWidth);
    for (size_t i = 1; i < n; ++i) {
        const float t0 = static_cast<float>(i - 1) / static_cast<float>(n - 1),
                    t1 = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vec3 p1 = point(i);
        const Vec3 s1 = side(i, p1, line.StartWidth + (line.EndWidth - line.StartWidth) * t1);
        const Vec3 corners[4] = {p0 - s0, p1 - s1, p1 + s1, p0 + s0};
        const Rgba c0 = Multiply(LerpColor(line.StartColor, line.EndColor, t0), tint);
        const Rgba c1 = Multiply(LerpColor(line.StartColor, line.EndColor, t1), tint);
        BatchVertex v[4];
        const float uvs[4][2] = {{t0, 0}, {t1, 0}, {t1, 1}, {t0, 1}};
        const Rgba* colors[4] = {&c0, &c1, &c1, &c0};
        for (int k = 0; k < 4; ++k) {
            v[k] = {{corners[k].x, corners[k].y, corners[k].z},
                    {uvs[k][0], uvs[k][1]},
                    {},
                    {uvs[k][0], uvs[k][1]},
                    {0.0f, QuadBatch::FULL_ARC}};
            QuadBatch::PackColor(*colors[k], v[k].Color);
        }
        _batch.Add(v[0], v[1], v[2], v[3]);
        p0 = p1;
        s0 = s1;
    }
}

void WorldPass::AddParticles(const ParticleEmitter& emitter)
{
    const Material* m = emitter.SharedMaterial().get();
    const GpuTexture& texture = m && m->MainTexture ? _textures.Get(m->MainTexture.get()) : _textures.Dot();
    _batch.SetTexture(texture.Handle(), _textures.ClampSampler());
    const Rgba tint = m ? m->Color : Rgba::White();
    const float uv[4] = {0, 0, 1, 1};
    for (const ParticleEmitter::Particle& p : emitter.Particles()) {
        const float size = emitter.SizeOf(p);
        // A square billboard of side `size` lies within size * 0.71 of its centre.
        if (!_frustum.SeesSphere(p.Position, size * 0.71f)) continue;
        // Particles fade out over their life, their colour moving to the end tint.
        const Rgba color = Multiply(emitter.ColorOf(p), tint);
        const Vec3 r = _cameraRight * (size * 0.5f), u = _cameraUp * (size * 0.5f);
        const Vec3 corners[4] = {p.Position - r - u, p.Position + r - u, p.Position + r + u, p.Position - r + u};
        AddQuad(corners, color, uv, 0.0f, QuadBatch::FULL_ARC);
    }
}

void WorldPass::AddWorldText(const WorldText& text)
{
    const Font& font = _text.GetFont();
    TextLayout::Settings settings;
    // CharacterSize is the height of a line in world units.
    settings.Size = text.CharacterSize * font.BakedSize() / font.LineHeight();
    settings.Align = text.Align;
    settings.Color = text.Color;
    const TextLayout& layout = _text.Layout(&text, text.Value, settings);
    if (layout.Glyphs().empty()) return;
    const Transform& t = text.GetTransform();
    Vec3 origin = t.Position();
    const float depth = DepthOf(origin);
    if (depth <= 0.0f || !InView(origin)) return;
    // Pixels per metre across the view at the text's depth.
    const float pixelsPerMetre = static_cast<float>(_height) / (2.0f * _tanHalfFov * depth);
    const Vec3 scale = t.LossyScale();
    const float line = text.CharacterSize * scale.y * pixelsPerMetre;
    const float fit = text.ScreenScale(line, static_cast<float>(_height));
    const Vec3 right = _cameraRight * (scale.x * fit), up = _cameraUp * (scale.y * fit);
    origin = origin + KeepOnScreen(layout, origin, right.Magnitude() * pixelsPerMetre, up.Magnitude() * pixelsPerMetre);
    for (const PlacedGlyph& g : layout.Glyphs()) {
        // Glyphs come from the font's atlas, inline icons from their own pictures.
        _batch.SetTexture(g.Icon < 0 ? _text.Atlas() : _textures.Get(_text.IconPicture(g.Icon)).Handle(),
                          _textures.ClampSampler());
        const Vec3 corners[4] = {origin + right * g.Left + up * g.Bottom, origin + right * g.Right + up * g.Bottom,
                                 origin + right * g.Right + up * g.Top, origin + right * g.Left + up * g.Top};
        const float uv[4] = {g.U0, g.V0, g.U1, g.V1};
        AddQuad(corners, g.Color, uv, 0.0f, QuadBatch::FULL_ARC);
    }
}

bool WorldPass::InView(const Vec3& origin) const
{
    const Vec3 ndc = _viewProjection.MultiplyPoint(origin);
    return ndc.x >= -1.0f && ndc.x <= 1.0f && ndc.y >= -1.0f && ndc.y <= 1.0f;
}

Vec3 WorldPass::KeepOnScreen(const TextLayout& layout, const Vec3& origin, float pixelsAcross, float pixelsUp) const
{
    // The caller has made sure the anchor lies in view, in front of the camera.
    const Vec3 ndc = _viewProjection.MultiplyPoint(origin);
    const float x = (ndc.x + 1.0f) * 0.5f * static_cast<float>(_width);
    const float y = (ndc.y + 1.0f) * 0.5f * static_cast<float>(_height);
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (const PlacedGlyph& g : layout.Glyphs()) {
        left = std::min(left, g.Left);
        right = std::max(right, g.Right);
        bottom = std::min(bottom, g.Bottom);
        top = std::max(top, g.Top);
    }
    const float dx = WorldText::ShiftInside(x + left * pixelsAcross, x + right * pixelsAcross, static_cast<float>(_width));
    const float dy = WorldText::ShiftInside(y + bottom * pixelsUp, y + top * pixelsUp, static_cast<float>(_height));
    const float metresPerPixel = 2.0f * _tanHalfFov * DepthOf(origin) / static_cast<float>(_height);
    return (_cameraRight * dx + _cameraUp * dy) * metresPerPixel;
}

} // namespace engine::gl
