#include "engine/client/gl/GltfModelLoader.h"
#include "engine/core/Vec3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::gl;

namespace {

const std::filesystem::path ASSETS = TIDEWELL_ASSETS_DIR;

// The models written from palette pictures: the towers' and the props' (portal, pickups, spawners).
std::vector<std::filesystem::path> TowerModels()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"towers", "props"})
        for (const auto& entry : std::filesystem::directory_iterator(ASSETS / "models" / folder))
            if (entry.path().extension() == ".gltf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

Vec3 PositionOf(const MeshVertex& v) { return {v.Position[0], v.Position[1], v.Position[2]}; }
Vec3 NormalOf(const MeshVertex& v) { return {v.Normal[0], v.Normal[1], v.Normal[2]}; }

// The texels a linear sample at (u, v) blends, and one more round them, are all one colour:
// the face shows its palette colour exactly, whatever the filtering.
bool SamplesOneColour(const ImagePixels& picture, float u, float v)
{
    const float x = u * static_cast<float>(picture.Width);
    const float y = v * static_cast<float>(picture.Height);
    const int x0 = static_cast<int>(std::floor(x - 1.5f)), x1 = static_cast<int>(std::floor(x + 1.49f));
    const int y0 = static_cast<int>(std::floor(y - 1.5f)), y1 = static_cast<int>(std::floor(y + 1.49f));
    if (x0 < 0 || y0 < 0 || x1 >= picture.Width || y1 >= picture.Height) return false;
    const uint32_t colour = picture.At(x0, y0);
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i)
            if (picture.At(i, j) != colour) return false;
    return true;
}

// Every tower, essential, pot, portal, pickup and spawner model is one part coloured from its palette picture: each
// face's three corners sit on one point well inside a colour's cell (else colours bleed into
// each other along the face), and each face winds so its front is the side its normals
// show (else the face is culled and the model shows holes).
TEST(TowerModelsTest, EveryFaceIsOnePaletteColourAndShowsItsFrontOutwards)
{
    const std::vector<std::filesystem::path> files = TowerModels();
    ASSERT_GE(files.size(), 26u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ModelData model;
        std::string error;
        ASSERT_TRUE(GltfModelLoader::Load(file, ASSETS, model, error)) << error;
        ASSERT_EQ(model.Parts.size(), 1u);
        const ModelData::Part& part = model.Parts[0];
        ASSERT_GE(part.Picture, 0);
        const ImagePixels& picture = model.Pictures[static_cast<size_t>(part.Picture)];
        const std::vector<MeshVertex>& v = part.Geometry.Vertices;
        const std::vector<uint32_t>& idx = part.Geometry.Indices;
        ASSERT_GT(idx.size(), 0u);
        int blended = 0, inward = 0;
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            const MeshVertex& a = v[idx[k]];
            const MeshVertex& b = v[idx[k + 1]];
            const MeshVertex& c = v[idx[k + 2]];
            const bool oneUv = a.Uv[0] == b.Uv[0] && a.Uv[0] == c.Uv[0] && a.Uv[1] == b.Uv[1] && a.Uv[1] == c.Uv[1];
            if (!oneUv || !SamplesOneColour(picture, a.Uv[0], a.Uv[1])) ++blended;
            // Front faces' plain cross product points into the surface in the engine's space.
            const Vec3 cross = Vec3::Cross(PositionOf(b) - PositionOf(a), PositionOf(c) - PositionOf(a));
            if (Vec3::Dot(cross, NormalOf(a) + NormalOf(b) + NormalOf(c)) >= 0.0f) ++inward;
        }
        EXPECT_EQ(blended, 0) << "faces not on one palette colour";
        EXPECT_EQ(inward, 0) << "faces wound against their normals";
    }
}

} // namespace
