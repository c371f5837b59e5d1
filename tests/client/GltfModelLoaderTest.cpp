/*
 * Loads small glTF files from the test data and checks what reaches the engine's model, or which
 * reason comes back when a load is refused. Good files are followed down to single vertices,
 * indices and pixels, since the change of coordinate space touches them all. Faulty files are
 * listed beside a piece of the error they must give, so a load that fails for another reason still
 * fails the test. A faulty picture costs only the picture, whereas faulty geometry refuses the
 * whole model.
 */
#include "engine/core/Log.h"
#include "engine/client/gl/GltfModelLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::gl;

namespace {

const std::filesystem::path DATA = std::filesystem::path(TIDEWELL_TEST_DATA_DIR) / "client";

// Passes the data folder twice: once to form the model's path and once as the root the load is
// held to.
bool Load(const std::string& name, ModelData& model, std::string& error)
{
    return GltfModelLoader::Load(DATA / name, DATA, model, error);
}

TEST(GltfModelLoaderTest, QuadComesInMirroredIntoTheEnginesSpaceFacingItsFront)
{
    ModelData model;
    std::string error;
    ASSERT_TRUE(Load("assets/models/GreenQuad.gltf", model, error)) << error;
    ASSERT_EQ(model.Parts.size(), 1u);
    const ModelData::Part& part = model.Parts[0];
    EXPECT_EQ(part.BaseColor, (Rgba{0, 1, 0, 1}));
    // A part names its picture by index into the model's list; -1 means it has none and shows its
    // base colour alone.
    EXPECT_EQ(part.Picture, -1);
    ASSERT_EQ(part.Geometry.Vertices.size(), 4u);
    ASSERT_EQ(part.Geometry.Indices.size(), 6u);
    // The file's first corner (-0.5, -0.5) lands at x = +0.5; the normal still faces +Z.
    const MeshVertex& first = part.Geometry.Vertices[0];
    EXPECT_FLOAT_EQ(first.Position[0], 0.5f);
    EXPECT_FLOAT_EQ(first.Position[1], -0.5f);
    EXPECT_FLOAT_EQ(first.Normal[2], 1.0f);
    // glTF's v = 1 (the picture's bottom) becomes our v = 0.
    EXPECT_FLOAT_EQ(first.Uv[1], 0.0f);
    // Facing +Z, a front face's cross product points away from a viewer on +Z: along -Z.
    const auto& v = part.Geometry.Vertices;
    const auto& i = part.Geometry.Indices;
    // Goes through the index list, so the check below covers the triangle's winding and not merely
    // the order of the vertices.
    const auto at = [&](size_t k) { return Vec3{v[i[k]].Position[0], v[i[k]].Position[1], v[i[k]].Position[2]}; };
    // Mirroring x alone flips the sign of this z: a triangle whose cross product ran along +Z in
    // the file runs along -Z here with its index order unchanged. Reversing the indices as well
    // would turn the face away.
    EXPECT_LT(Vec3::Cross(at(1) - at(0), at(2) - at(0)).z, 0.0f);
}

TEST(GltfModelLoaderTest, PicturesComeFromDataUrisAndFromTheBinaryChunk)
{
    // The text and the binary form must give the same picture, so one set of expectations serves
    // both.
    for (const char* name : {"assets/models/TexturedQuad.gltf", "assets/models/TexturedQuad.glb"}) {
        SCOPED_TRACE(name);
        ModelData model;
        std::string error;
        ASSERT_TRUE(Load(name, model, error)) << error;
        ASSERT_EQ(model.Pictures.size(), 1u);
        ASSERT_EQ(model.Parts.size(), 1u);
        EXPECT_EQ(model.Parts[0].Picture, 0);
        const ImagePixels& p = model.Pictures[0];
        ASSERT_EQ(p.Width, 1);
        ASSERT_EQ(p.Height, 2);
        // Rows bottom up: blue first, the file's top row (red) last.
        EXPECT_EQ(p.At(0, 0), 0x0000FFFFu);
        // Red is the highest byte of a pixel and alpha the lowest: 0xFF0000FF is opaque red and
        // 0x0000FFFF opaque blue.
        EXPECT_EQ(p.At(0, 1), 0xFF0000FFu);
    }
}

TEST(GltfModelLoaderTest, PictureOutsideItsBufferIsDroppedNotRead)
{
    ModelData model;
    std::string error;
    // The load itself succeeds: the quad stays and merely loses its picture.
    ASSERT_TRUE(Load("PictureViewPastBuffer.glb", model, error)) << error;
    ASSERT_EQ(model.Parts.size(), 1u);
    EXPECT_EQ(model.Parts[0].Picture, -1);
}

TEST(GltfModelLoaderTest, OffsetsCountsAndIndicesFromTheFileAreChecked)
{
    const std::pair<const char*, const char*> faults[] = {
        {"BadAccessorCount.gltf", "past their buffer view"},
        {"BadAccessorOffset.gltf", "past their buffer view"},
        {"BadViewOffset.gltf", "past its buffer"},
        {"BadIndex.gltf", "index 9"},
        {"Cycle.gltf", "cycle"},
    };
    for (const auto& [name, reason] : faults) {
        SCOPED_TRACE(name);
        ModelData model;
        std::string error;
        EXPECT_FALSE(Load(name, model, error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // A refused file must not leave half a model behind for the caller to draw.
        EXPECT_TRUE(model.Parts.empty());
    }
}

TEST(GltfModelLoaderTest, FilesOutsideTheRootAreNotRead)
{
    ModelData model;
    std::string error;
    EXPECT_FALSE(Load("OutsideFile.gltf", model, error));
    EXPECT_FALSE(error.empty());
    // Nor is anything but a model: a picture file is no glTF.
    EXPECT_FALSE(GltfModelLoader::Load(std::filesystem::path(TIDEWELL_ASSETS_DIR) / "sprites" / "White.png",
                                       TIDEWELL_ASSETS_DIR, model, error));
    EXPECT_FALSE(GltfModelLoader::Load(DATA / "NoSuchModel.gltf", DATA, model, error));
}

} // namespace

TEST(GltfModelLoaderTest, OnlyTrianglesAreDrawnAndWhatIsLeftOutIsTold)
{
    std::vector<std::string> logged;
    // The sink writes into a local vector, so it must be taken off before this test returns.
    Log::SetSink([&](std::string_view line) { logged.emplace_back(line); });
    ModelData model;
    std::string error;
    const bool loaded = Load("QuadAndLines.gltf", model, error);
    // Comes before the assertion, which would leave the function at once and let later log lines
    // reach a vector that is gone.
    Log::SetSink({});
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(model.Parts.size(), 1u) << "the quad, not its outline";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("QuadAndLines.gltf: mesh 0 primitive 1 is lines; only triangles are drawn"), std::string::npos)
        << logged[0];

    // Nothing left to draw, or a mode that is no mode (tinygltf would take it as triangles).
    const std::pair<const char*, const char*> refused[] = {
        {"LinesOnly.gltf", "no triangles to draw (mesh 0 primitive 0 is lines; only triangles are drawn)"},
        {"ModeAsText.gltf", "mesh 0 primitive 0: \"mode\" is \"lines\", not a primitive mode"},
        {"ModeAsText.glb", "mesh 0 primitive 0: \"mode\" is \"lines\", not a primitive mode"},
        {"ModeMinusOne.gltf", "mesh 0 primitive 0: \"mode\" is -1, not a primitive mode"},
        {"ModeOutOfRange.gltf", "mesh 0 primitive 0: \"mode\" is 4294967300, not a primitive mode"},
    };
    // 4294967300 is 2^32 + 4: cut to 32 bits it would become 4, glTF's number for triangles, and
    // pass unnoticed. The message must therefore show the number as the file has it.
    for (const auto& [name, reason] : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Load(name, model, error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // The model is the one the first load filled with a part, so this also shows that a
        // refused load clears what was there.
        EXPECT_TRUE(model.Parts.empty());
    }
}
