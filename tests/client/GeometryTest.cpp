/*
 * Builds meshes and checks them by geometry alone, with no window or drawing. Each mesh's
 * positions are read back through its index list, so the tests see the triangles as they would be
 * drawn. Size comes from the bounding box, and facing comes from signs: a signed volume for closed
 * shapes, a single cross product for flat ones. The last test skips the ready-made shapes and
 * feeds hand-placed corners straight to the mesh type.
 */
#include "engine/client/gl/MeshGeometry.h"
#include "engine/client/gl/PrimitiveMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::gl;

namespace {

Vec3 PositionOf(const MeshVertex& v) { return {v.Position[0], v.Position[1], v.Position[2]}; }
Vec3 NormalOf(const MeshVertex& v) { return {v.Normal[0], v.Normal[1], v.Normal[2]}; }

// The volume enclosed by a closed mesh, positive when its faces wind the engine's way
// (counter-clockwise on screen in a left-handed space: the plain cross product of a front
// face points inwards).
float EngineVolume(const MeshGeometry& g)
{
    // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. Over a closed
    // mesh the parts outside the shape cancel, so the origin may lie anywhere. In a unit cube each
    // of the 12 triangles adds 1/3 × 0.5 × 0.5 = 1/12, which makes 1.
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < g.Indices.size(); i += 3) {
        const Vec3 a = PositionOf(g.Vertices[g.Indices[i]]), b = PositionOf(g.Vertices[g.Indices[i + 1]]),
                   c = PositionOf(g.Vertices[g.Indices[i + 2]]);
        // Subtracted because a front face's cross product points inwards here. A mesh wound inside
        // out would give the right size with a negative sign.
        sum -= Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0f;
    }
    return sum;
}

struct Extent {
    // Starts inside out so that the first vertex replaces both ends. A mesh without vertices keeps
    // these values and fails the extent check.
    Vec3 Min{1e9f, 1e9f, 1e9f}, Max{-1e9f, -1e9f, -1e9f};
};

Extent ExtentOf(const MeshGeometry& g)
{
    Extent e;
    for (const MeshVertex& v : g.Vertices) {
        e.Min = Vec3::Min(e.Min, PositionOf(v));
        e.Max = Vec3::Max(e.Max, PositionOf(v));
    }
    return e;
}

// Expects the mesh to be centred on the origin: a size of 2 along an axis means -1 to 1.
void ExpectExtent(const MeshGeometry& g, const Vec3& size)
{
    const Extent e = ExtentOf(g);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(e.Min[axis], -size[axis] / 2, 1e-4f) << "axis " << axis;
        EXPECT_NEAR(e.Max[axis], size[axis] / 2, 1e-4f) << "axis " << axis;
    }
}

TEST(PrimitiveMeshTest, ShapesHaveTheirSizeAndEncloseTheirVolumeFacingOut)
{
    constexpr float PI_F = 3.14159265f;
    struct Case {
        PrimitiveMesh Shape;
        Vec3 Size;
        float Volume;
        float Tolerance;
    };
    // Round shapes are made of flat faces, so they get wider tolerances than the cube. The capsule
    // is 2 high with radius 0.5, which leaves a middle cylinder of height 1: π/4 + π/6, about
    // 1.309.
    const Case cases[] = {
        {PrimitiveMesh::Cube, {1, 1, 1}, 1.0f, 1e-4f},
        {PrimitiveMesh::Sphere, {1, 1, 1}, PI_F / 6.0f, 0.02f},
        {PrimitiveMesh::Capsule, {1, 2, 1}, PI_F * 0.25f * 1.0f + PI_F / 6.0f, 0.03f},
        {PrimitiveMesh::Cylinder, {1, 2, 1}, PI_F * 0.25f * 2.0f, 0.02f},
        {PrimitiveMesh::Cone, {1, 1, 1}, PI_F * 0.25f / 3.0f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Shape));
        const MeshGeometry g = PrimitiveMeshBuilder::Build(c.Shape);
        ExpectExtent(g, c.Size);
        EXPECT_NEAR(EngineVolume(g), c.Volume, c.Tolerance);
        for (uint32_t index : g.Indices) ASSERT_LT(index, g.Vertices.size());
    }
}

TEST(PrimitiveMeshTest, NormalsAreUnitAndSmoothNormalsCloseTheCubesCorners)
{
    const MeshGeometry cube = PrimitiveMeshBuilder::Build(PrimitiveMesh::Cube);
    // Six faces with four vertices each: corners are not shared between faces, so each face keeps
    // its own flat normal. Two triangles a face give 36 indices.
    EXPECT_EQ(cube.Vertices.size(), 24u);
    EXPECT_EQ(cube.Indices.size(), 36u);
    for (const MeshVertex& v : cube.Vertices) {
        EXPECT_NEAR(NormalOf(v).Magnitude(), 1.0f, 1e-5f);
        // Three faces meet at each corner: their smoothed normal points out of the corner.
        const Vec3 smooth{v.SmoothNormal[0], v.SmoothNormal[1], v.SmoothNormal[2]};
        // The cube is centred on the origin, so a corner's direction from there is also that of
        // its three face normals added up.
        const Vec3 corner = PositionOf(v).Normalized();
        EXPECT_NEAR(Vec3::Dot(smooth, corner), 1.0f, 1e-4f);
        EXPECT_GE(v.Uv[0], 0.0f);
        EXPECT_LE(v.Uv[0], 1.0f);
    }
}

TEST(PrimitiveMeshTest, QuadFacesMinusZ)
{
    const MeshGeometry quad = PrimitiveMeshBuilder::Build(PrimitiveMesh::Quad);
    ExpectExtent(quad, {1, 1, 0});
    ASSERT_EQ(quad.Indices.size(), 6u);
    for (size_t i = 0; i < 6; i += 3) {
        const Vec3 a = PositionOf(quad.Vertices[quad.Indices[i]]), b = PositionOf(quad.Vertices[quad.Indices[i + 1]]),
                   c = PositionOf(quad.Vertices[quad.Indices[i + 2]]);
        // A front face's cross product points away from the viewer, here along +Z.
        EXPECT_GT(Vec3::Cross(b - a, c - a).z, 0.0f);
    }
}

TEST(MeshGeometryTest, FacingTriangleFollowsTheNormalsWhateverTheCornerOrder)
{
    MeshGeometry g;
    const Vec3 up{0, 1, 0};
    const uint32_t a = g.AddVertex({0, 0, 0}, up, {}), b = g.AddVertex({1, 0, 0}, up, {}),
                   c = g.AddVertex({0, 0, 1}, up, {});
    g.AddFacingTriangle(a, b, c);
    // The same corners in the opposite order. With these points a, b, c already gives a cross
    // product of (0, -1, 0), while a, c, b gives (0, 1, 0) and has to be turned round.
    g.AddFacingTriangle(a, c, b);
    for (size_t i = 0; i < 6; i += 3) {
        const Vec3 p = PositionOf(g.Vertices[g.Indices[i]]), q = PositionOf(g.Vertices[g.Indices[i + 1]]),
                   r = PositionOf(g.Vertices[g.Indices[i + 2]]);
        EXPECT_LT(Vec3::Dot(Vec3::Cross(q - p, r - p), up), 0.0f);
    }
}

} // namespace
