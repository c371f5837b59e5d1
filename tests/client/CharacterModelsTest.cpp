#include "engine/client/gl/GltfModelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;
using namespace engine::gl;

namespace {

const std::filesystem::path ASSETS = TIDEWELL_ASSETS_DIR;

// The wings hang under pivots on either side of the body and flap about them, and a bat or
// wasp crowd draws every triangle of them at every size.
constexpr size_t MAX_WING_TRIANGLES = 50;

struct Extent {
    float MinX = 1e9f, MaxX = -1e9f, MaxZ = -1e9f;
};

// Six times the volume the faces close in, by the cross products of their windings: negative
// when every face looks outwards (an engine front face's cross product points away from the
// side it faces), positive for a wing turned inside out, which the culling would hollow.
float SignedVolume(const MeshGeometry& g)
{
    float volume = 0.0f;
    const auto at = [&](size_t i) {
        const MeshVertex& v = g.Vertices[g.Indices[i]];
        return Vec3{v.Position[0], v.Position[1], v.Position[2]};
    };
    for (size_t k = 0; k + 2 < g.Indices.size(); k += 3) volume += Vec3::Dot(at(k), Vec3::Cross(at(k + 1), at(k + 2)));
    return volume;
}

Extent LoadPart(const std::string& file, size_t maxTriangles)
{
    ModelData model;
    std::string error;
    EXPECT_TRUE(GltfModelLoader::Load(ASSETS / file, ASSETS, model, error)) << error;
    Extent extent;
    if (model.Parts.size() != 1u) {
        ADD_FAILURE() << file << ": " << model.Parts.size() << " parts";
        return extent;
    }
    const MeshGeometry& g = model.Parts[0].Geometry;
    EXPECT_LE(g.Indices.size() / 3, maxTriangles) << file;
    for (size_t k = 0; k + 2 < g.Indices.size(); k += 3) {
        const auto at = [&](size_t i) {
            const MeshVertex& v = g.Vertices[g.Indices[k + i]];
            return Vec3{v.Position[0], v.Position[1], v.Position[2]};
        };
        const MeshVertex& first = g.Vertices[g.Indices[k]];
        const Vec3 normal{first.Normal[0], first.Normal[1], first.Normal[2]};
        // Each face's light comes from the side it is drawn from.
        EXPECT_LT(Vec3::Dot(Vec3::Cross(at(1) - at(0), at(2) - at(0)), normal), 0.0f) << file << " triangle " << k / 3;
    }
    EXPECT_LT(SignedVolume(g), 0.0f) << file;
    for (const MeshVertex& v : g.Vertices) {
        extent.MinX = std::min(extent.MinX, v.Position[0]);
        extent.MaxX = std::max(extent.MaxX, v.Position[0]);
        extent.MaxZ = std::max(extent.MaxZ, v.Position[2]);
    }
    return extent;
}

} // namespace

TEST(CharacterModelsTest, EachWingReachesOutOnItsOwnSideFacingOutAndIsTheOthersMirror)
{
    for (const char* kind : {"BatWing", "WaspWing"}) {
        SCOPED_TRACE(kind);
        const Extent left = LoadPart(std::string("models/mobs/") + kind + "Left.gltf", MAX_WING_TRIANGLES);
        const Extent right = LoadPart(std::string("models/mobs/") + kind + "Right.gltf", MAX_WING_TRIANGLES);
        EXPECT_LT(left.MinX, -0.5f);
        EXPECT_LE(left.MaxX, 0.001f);
        EXPECT_GE(right.MinX, -0.001f);
        EXPECT_NEAR(right.MaxX, -left.MinX, 1e-5f);
    }
}

// The cape hangs behind the torso's centre (the model's front is +Z), evenly on both sides.
TEST(CharacterModelsTest, TheCapeHangsBehindTheTorsoFacingOut)
{
    const Extent cape = LoadPart("models/player/Cape.gltf", 400);
    EXPECT_LT(cape.MaxZ, 0.0f);
    EXPECT_NEAR(cape.MinX, -cape.MaxX, 1e-5f);
    EXPECT_GT(cape.MaxX, 0.3f);
}

// A mob's details (face, teeth, feet) come as one model per colour: each colour is one more
// instanced run for a crowd, and one more outline draw for every mob that flashes at once.
TEST(CharacterModelsTest, EachMobsDetailsAreFewColoursAndFewTriangles)
{
    for (const std::string kind : {"Grunt", "Archer", "Bomber", "Bat", "Wasp"}) {
        SCOPED_TRACE(kind);
        size_t colours = 0, triangles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(ASSETS / "models/mobs")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kind + "Details", 0) != 0) continue;
            ModelData model;
            std::string error;
            ASSERT_TRUE(GltfModelLoader::Load(entry.path(), ASSETS, model, error)) << error;
            ASSERT_EQ(model.Parts.size(), 1u) << name;
            ++colours;
            triangles += model.Parts[0].Geometry.Indices.size() / 3;
        }
        EXPECT_GE(colours, 1u);
        EXPECT_LE(colours, 3u);
        EXPECT_LE(triangles, 120u);
    }
}
