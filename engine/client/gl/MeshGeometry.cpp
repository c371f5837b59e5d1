/*
 * Builds indexed triangle lists on the CPU and derives the normals used for outlines. Vertices are
 * added first, then triangles refer to them by the returned indices, and winding is settled from
 * the vertex normals. Smooth normals come last, since they depend on every vertex present.
 */
#include "engine/client/gl/MeshGeometry.h"

#include <cmath>
#include <utility>
#include <unordered_map>

namespace engine::gl {

namespace {

// Positions that are the same within rounding share a smooth normal.
struct PositionKey {
    int32_t X, Y, Z;
    bool operator==(const PositionKey& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const
    {
        return static_cast<size_t>(k.X) * 73856093u ^ static_cast<size_t>(k.Y) * 19349663u ^
               static_cast<size_t>(k.Z) * 83492791u;
    }
};

// Grid step for matching positions: 0.49996 and 0.50004 both round to 5000 and so share a key.
constexpr float WELD_STEP = 1e-4f;

PositionKey KeyOf(const MeshVertex& v)
{
    return {static_cast<int32_t>(std::lround(v.Position[0] / WELD_STEP)),
            static_cast<int32_t>(std::lround(v.Position[1] / WELD_STEP)),
            static_cast<int32_t>(std::lround(v.Position[2] / WELD_STEP))};
}

} // namespace

uint32_t MeshGeometry::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv)
{
    Vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {n.x, n.y, n.z}});
    return static_cast<uint32_t>(Vertices.size() - 1);
}

// Needs vertices whose normals are already set. With corners (0,0,0), (1,0,0), (0,1,0) the cross
// product is (0,0,1): normals of (0,0,-1) keep the order, normals of (0,0,1) swap b and c. A zero
// dot product keeps the order given.
void MeshGeometry::AddFacingTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    const auto position = [&](uint32_t i) {
        const MeshVertex& v = Vertices[i];
        return Vec3{v.Position[0], v.Position[1], v.Position[2]};
    };
    const auto normal = [&](uint32_t i) {
        const MeshVertex& v = Vertices[i];
        return Vec3{v.Normal[0], v.Normal[1], v.Normal[2]};
    };
    const Vec3 cross = Vec3::Cross(position(b) - position(a), position(c) - position(a));
    const Vec3 outward = normal(a) + normal(b) + normal(c);
    // Left-handed: a front face's cross product points inwards.
    if (Vec3::Dot(cross, outward) > 0.0f) std::swap(b, c);
    Indices.push_back(a);
    Indices.push_back(b);
    Indices.push_back(c);
}

void MeshGeometry::AddFacingQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    AddFacingTriangle(a, b, c);
    AddFacingTriangle(a, c, d);
}

void MeshGeometry::Append(const MeshGeometry& other)
{
    // Taken before the insert, while it still equals the index the first appended vertex will get.
    const auto base = static_cast<uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
    for (uint32_t i : other.Indices) Indices.push_back(base + i);
}

void MeshGeometry::ComputeSmoothNormals()
{
    std::unordered_map<PositionKey, Vec3, PositionKeyHash> sums;
    sums.reserve(Vertices.size());
    // Sums are complete before any result is written. A cube corner adds three face normals,
    // giving about (0.58, 0.58, 0.58) once normalized.
    for (const MeshVertex& v : Vertices) sums[KeyOf(v)] += Vec3{v.Normal[0], v.Normal[1], v.Normal[2]};
    for (MeshVertex& v : Vertices) {
        Vec3 n = sums[KeyOf(v)].Normalized();
        // Opposite normals at one position cancel to zero, so each vertex falls back to its own.
        if (n == Vec3::Zero()) n = Vec3{v.Normal[0], v.Normal[1], v.Normal[2]};
        v.SmoothNormal[0] = n.x;
        v.SmoothNormal[1] = n.y;
        v.SmoothNormal[2] = n.z;
    }
}

} // namespace engine::gl
