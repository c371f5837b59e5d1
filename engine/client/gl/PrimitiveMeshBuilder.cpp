#include "engine/client/gl/PrimitiveMeshBuilder.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// Segments around the Y axis at each level of detail, finest first; a sphere has half as
// many rings from pole to pole. At the sizes MeshCache picks each level for, the flat sides
// stay within about a pixel of the true curve.
constexpr int LEVEL_SEGMENTS[PrimitiveMeshBuilder::LEVELS] = {48, 24, 12, 6};
constexpr float RADIUS = 0.5f;

Vec3 Around(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// A band of a surface of revolution between two profile points (radius, height) with their
// normals' (outward, up) parts; v runs from vLow to vHigh.
void AddBand(MeshGeometry& g, int segments, Vec2 low, Vec2 lowNormal, Vec2 high, Vec2 highNormal, float vLow, float vHigh)
{
    const auto base = static_cast<uint32_t>(g.Vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / segments;
        const float a = u * 2.0f * PI;
        g.AddVertex(Around(a, low.x, low.y), Around(a, lowNormal.x, lowNormal.y).Normalized(), {u, vLow});
        g.AddVertex(Around(a, high.x, high.y), Around(a, highNormal.x, highNormal.y).Normalized(), {u, vHigh});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = base + static_cast<uint32_t>(i) * 2;
        g.AddFacingQuad(a, a + 2, a + 3, a + 1);
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(MeshGeometry& g, int segments, float y, float facing)
{
    const Vec3 normal{0.0f, facing, 0.0f};
    const uint32_t centre = g.AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const auto base = static_cast<uint32_t>(g.Vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / segments * 2.0f * PI;
        g.AddVertex(Around(a, RADIUS, y), normal, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) g.AddFacingTriangle(centre, base + i, base + i + 1);
}

// Rings of a sphere of RADIUS around (0, centreY, 0) from latitude `from` to `to` (radians,
// -pi/2 at the bottom), with v mapped from vFrom to vTo.
void AddSphereZone(MeshGeometry& g, int segments, float centreY, float from, float to, int rings, float vFrom, float vTo)
{
    for (int r = 0; r < rings; ++r) {
        const float t0 = static_cast<float>(r) / rings, t1 = static_cast<float>(r + 1) / rings;
        const float lat0 = from + (to - from) * t0, lat1 = from + (to - from) * t1;
        const Vec2 n0{std::cos(lat0), std::sin(lat0)}, n1{std::cos(lat1), std::sin(lat1)};
        AddBand(g, segments, {n0.x * RADIUS, centreY + n0.y * RADIUS}, n0, {n1.x * RADIUS, centreY + n1.y * RADIUS}, n1,
                vFrom + (vTo - vFrom) * t0, vFrom + (vTo - vFrom) * t1);
    }
}

} // namespace

MeshGeometry PrimitiveMeshBuilder::Build(PrimitiveMesh primitive, int level)
{
    const int segments = LEVEL_SEGMENTS[std::clamp(level, 0, LEVELS - 1)];
    MeshGeometry g;
    switch (primitive) {
    case PrimitiveMesh::Cube: g = Cube(); break;
    case PrimitiveMesh::Sphere: g = Sphere(segments); break;
    case PrimitiveMesh::Capsule: g = Capsule(segments); break;
    case PrimitiveMesh::Cylinder: g = Cylinder(segments); break;
    case PrimitiveMesh::Cone: g = Cone(segments); break;
    case PrimitiveMesh::Quad: g = Quad(); break;
    case PrimitiveMesh::None: break;
    }
    g.ComputeSmoothNormals();
    return g;
}

MeshGeometry PrimitiveMeshBuilder::Cube()
{
    MeshGeometry g;
    // Each face: its normal and two in-plane axes (u to the right, v up, seen from outside).
    const Vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& face : faces) {
        const Vec3 n = face[0], u = face[1], v = face[2];
        const Vec3 centre = n * 0.5f;
        const uint32_t a = g.AddVertex(centre - u * 0.5f - v * 0.5f, n, {0, 0});
        const uint32_t b = g.AddVertex(centre + u * 0.5f - v * 0.5f, n, {1, 0});
        const uint32_t c = g.AddVertex(centre + u * 0.5f + v * 0.5f, n, {1, 1});
        const uint32_t d = g.AddVertex(centre - u * 0.5f + v * 0.5f, n, {0, 1});
        g.AddFacingQuad(a, b, c, d);
    }
    return g;
}

MeshGeometry PrimitiveMeshBuilder::Sphere(int segments)
{
    MeshGeometry g;
    AddSphereZone(g, segments, 0.0f, -PI / 2, PI / 2, segments / 2, 0.0f, 1.0f);
    return g;
}

MeshGeometry PrimitiveMeshBuilder::Capsule(int segments)
{
    MeshGeometry g;
    // Hemispheres on a straight middle part; v runs over the whole height.
    AddSphereZone(g, segments, -0.5f, -PI / 2, 0.0f, segments / 4, 0.0f, 0.25f);
    AddBand(g, segments, {RADIUS, -0.5f}, {1, 0}, {RADIUS, 0.5f}, {1, 0}, 0.25f, 0.75f);
    AddSphereZone(g, segments, 0.5f, 0.0f, PI / 2, segments / 4, 0.75f, 1.0f);
    return g;
}

MeshGeometry PrimitiveMeshBuilder::Cylinder(int segments)
{
    MeshGeometry g;
    AddBand(g, segments, {RADIUS, -1.0f}, {1, 0}, {RADIUS, 1.0f}, {1, 0}, 0.0f, 1.0f);
    AddCap(g, segments, 1.0f, 1.0f);
    AddCap(g, segments, -1.0f, -1.0f);
    return g;
}

MeshGeometry PrimitiveMeshBuilder::Cone(int segments)
{
    MeshGeometry g;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float length = std::sqrt(1.0f + RADIUS * RADIUS);
    const Vec2 slope{1.0f / length, RADIUS / length};
    AddBand(g, segments, {RADIUS, -0.5f}, slope, {0.0f, 0.5f}, slope, 0.0f, 1.0f);
    AddCap(g, segments, -0.5f, -1.0f);
    return g;
}

MeshGeometry PrimitiveMeshBuilder::Quad()
{
    MeshGeometry g;
    const Vec3 n{0, 0, -1};
    const uint32_t a = g.AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t b = g.AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
    const uint32_t c = g.AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t d = g.AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
    g.AddFacingQuad(a, b, c, d);
    return g;
}

} // namespace engine::gl
