#include "ClientFixture.h"

#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SeaRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/WorldText.h"

using namespace engine;
using client_test::ClientFixture;
using client_test::CountNear;

namespace {

// The world as the main camera sees it: meshes, lighting, culling, outlines and the
// transparent things in their order.
class SceneDrawingTest : public ClientFixture {
protected:
    // The middle pixel, where the world origin lands for the cameras used here. Pixel rows count
    // upwards: a point one unit up, seen from 5 units away, is read at CY + 42.
    static constexpr int CX = WIDTH / 2, CY = HEIGHT / 2;
    const Rgba BLUE{0, 0, 1, 1};
};

TEST_F(SceneDrawingTest, UnlitCubeInTheMiddleOnTheCameraBackground)
{
    AddCamera(BLUE);
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 0, 0, 1}));
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(255, 0, 0)) << At(CX, CY);
    EXPECT_TRUE(At(2, 2).Near(0, 0, 255)) << At(2, 2);
    EXPECT_TRUE(At(WIDTH - 3, CY).Near(0, 0, 255)) << At(WIDTH - 3, CY);
    // The front face is 1 wide at 4.5 units: about 46 pixels across at this field of view.
    EXPECT_TRUE(At(CX + 18, CY).Near(255, 0, 0)) << At(CX + 18, CY);
    // Half of 46 is 23, so 18 pixels out is still on the face and 30 is past its edge.
    EXPECT_TRUE(At(CX + 30, CY).Near(0, 0, 255)) << At(CX + 30, CY);
}

TEST_F(SceneDrawingTest, ManyCubesSharingASurfaceEachDrawInTheirOwnPlace)
{
    // Equal shapes with one material are drawn together in one instanced call; every copy
    // must still land at its own transform, scale and all.
    AddCamera(BLUE, {0, 0, -10});
    // Both materials are shared by pointer among the cubes, which is what lets equal shapes be
    // drawn together.
    const auto red = Surface({1, 0, 0, 1});
    const auto green = Surface({0, 1, 0, 1});
    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            // The colours alternate like a chessboard, so a copy drawn with its neighbour's
            // material shows at once. The test is against 0 and not 1 because -1 % 2 is -1 in C++.
            const bool odd = (row + column) % 2 != 0;
            AddShape(PrimitiveMesh::Cube, {column * 2.0f, row * 2.0f, 0}, odd ? green : red)
                .GetTransform()
                .SetLocalScale({0.8f, 0.8f, 0.8f});
        }
    }
    Frame();
    // Two units at 9.6 away is about 43 pixels on screen.
    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            const bool odd = (row + column) % 2 != 0;
            const int x = CX + column * 43, y = CY + row * 43;
            EXPECT_TRUE(At(x, y).Near(odd ? 0 : 255, odd ? 255 : 0, 0)) << x << ", " << y << ": " << At(x, y);
            // A cube 0.8 wide covers about 17 pixels here, 9 to each side of its middle, so 21
            // pixels to the right falls in the gap. Were the scale lost, the cube would reach
            // about 11 pixels and the gap would still show, so this sample guards the places more
            // than the scale.
            EXPECT_TRUE(At(x + 21, y).Near(0, 0, 255)) << "gap right of " << x << ", " << y;
        }
    }
}

TEST_F(SceneDrawingTest, NothingButBackgroundWithoutAMainCamera)
{
    Camera& camera = AddCamera(BLUE);
    // The main camera is found by its tag, so taking the tag away leaves the scene without one.
    // The pixel is then black and not blue, since the background colour belongs to the camera as
    // well.
    camera.GetGameObject().SetTag("Untagged");
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 0, 0, 1}));
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(0, 0, 0)) << At(CX, CY);
}

TEST_F(SceneDrawingTest, TheSkyFillsOnlyWhatTheSeaAndTheWorldLeaveBare)
{
    // Looking level over the sea: sky above the horizon, water below, a cube in front of both.
    Camera& camera = AddCamera({0, 0, 1, 1}, {0, 2, -5});
    camera.Horizon = {1, 1, 0, 1};
    AddShape(PrimitiveMesh::Cube, {0, 2, 0}, Surface({1, 0, 0, 1}));
    Scene().CreateObject("Sea").AddComponent<SeaRenderer>();
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(255, 0, 0)) << At(CX, CY);
    // Just over the horizon the sky has the horizon's colour; higher up it turns to the top's.
    EXPECT_TRUE(At(20, CY + 8).Near(255, 255, 0, 40)) << At(20, CY + 8);
    EXPECT_LT(At(20, HEIGHT - 3).R, At(20, CY + 8).R - 60) << At(20, HEIGHT - 3);
    EXPECT_GT(At(20, HEIGHT - 3).B, 60) << At(20, HEIGHT - 3);
    // The water near the camera is its own colour, neither sky's.
    const client_test::Pixel water = At(20, 3);
    EXPECT_FALSE(water.Near(255, 255, 0, 60)) << water;
    EXPECT_FALSE(water.Near(0, 0, 255, 60)) << water;
    EXPECT_GT(water.G, 40) << water;

    // Looking down on the water, nothing is left for the sky.
    camera.GetTransform().SetEulerAngles({60, 0, 0});
    Frame();
    EXPECT_EQ(CountNear(Frame(), 0, 0, WIDTH - 1, HEIGHT - 1, 255, 255, 0, 60), 0);
    EXPECT_EQ(CountNear(Frame(), 0, 0, WIDTH - 1, HEIGHT - 1, 0, 0, 255, 30), 0);
}

TEST_F(SceneDrawingTest, InactiveObjectsAndDisabledRenderersAreNotDrawn)
{
    AddCamera(BLUE);
    // Two separate switches are tried: here the whole object is inactive, below just the renderer
    // component is disabled while its object stays active.
    MeshRenderer& hidden = AddShape(PrimitiveMesh::Cube, {-1.5f, 0, 0}, Surface({1, 0, 0, 1}));
    hidden.GetGameObject().SetActive(false);
    MeshRenderer& disabled = AddShape(PrimitiveMesh::Cube, {1.5f, 0, 0}, Surface({0, 1, 0, 1}));
    disabled.SetEnabled(false);
    Frame();
    // The bounds are inclusive, so the count covers the full picture, and one stray pixel from
    // either cube makes it fall short.
    EXPECT_EQ(CountNear(Frame(), 0, 0, WIDTH - 1, HEIGHT - 1, 0, 0, 255, 10), WIDTH * HEIGHT);
}

TEST_F(SceneDrawingTest, BackFacesAreCulledSoTheInsideOfACubeIsEmpty)
{
    // The camera stands in the centre of a cube 4 units wide, with its walls 2 units away on each
    // side. They all turn their backs to it, so without culling red would fill the view.
    AddCamera(BLUE, {0, 0, 0});
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 0, 0, 1})).GetTransform().SetLocalScale({4, 4, 4});
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(0, 0, 255)) << At(CX, CY);
}

TEST_F(SceneDrawingTest, CullingDropsOnlyWhatIsOutOfViewAndFarShapesAreCoarser)
{
    AddCamera(BLUE);
    // A ball whose centre is off the right edge but whose near side still shows, and a sprite
    // the same way past the left edge: both must be drawn.
    AddShape(PrimitiveMesh::Sphere, {4.5f, 0, 0}, Surface({1, 0, 0, 1})).GetTransform().SetLocalScale({2, 2, 2});
    GameObject& card = Scene().CreateObject("Card");
    card.GetTransform().SetLocalPosition({-4.4f, 0, 0});
    card.AddComponent<SpriteRenderer>()->Size = {2, 2};
    Frame();
    EXPECT_TRUE(At(WIDTH - 2, CY).Near(255, 0, 0)) << At(WIDTH - 2, CY);
    EXPECT_TRUE(At(1, CY).Near(255, 255, 255)) << At(1, CY);
    const uint64_t seen = Renderer().LastFrame().Triangles;

    // Shapes beside, above, behind and beyond the view add nothing to the frame.
    for (const Vec3 p : {Vec3{12, 0, 0}, Vec3{0, 9, 0}, Vec3{0, 0, -9}, Vec3{0, 0, 2000}})
        AddShape(PrimitiveMesh::Sphere, p, Surface({0, 1, 0, 1}));
    Frame();
    EXPECT_EQ(Renderer().LastFrame().Triangles, seen);

    // The same ball far away is drawn with fewer triangles than close up.
    GameObject& far = AddShape(PrimitiveMesh::Sphere, {0, 0, 60}, Surface({0, 1, 0, 1})).GetGameObject();
    Frame();
    const uint64_t farCost = Renderer().LastFrame().Triangles - seen;
    far.GetTransform().SetLocalPosition({0, 0, -4});
    Frame();
    EXPECT_GT(farCost, 0u);
    EXPECT_LT(farCost * 4, Renderer().LastFrame().Triangles - seen);
}

TEST_F(SceneDrawingTest, StandardSurfacesAreLitByTheLightAndAmbient)
{
    AddCamera(BLUE);
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 1, 1, 1}, "Standard"));
    GameObject& sun = Scene().CreateObject("Sun");
    auto* light = sun.AddComponent<Light>();
    light->Intensity = 0.5f;
    light->Ambient = {0.2f, 0.2f, 0.2f, 1};
    // Shining along +Z, straight onto the face the camera sees: ambient plus all of it.
    Frame();
    // Ambient 0.2 plus intensity 0.5 at full incidence is 0.7 of white, and 0.7 * 255 is about
    // 179.
    EXPECT_TRUE(At(CX, CY).Near(179, 179, 179, 4)) << At(CX, CY);
    // Shining down, across the face: ambient only.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    Frame();
    // The light now runs along the face and adds nothing, which leaves 0.2 * 255 = 51.
    EXPECT_TRUE(At(CX, CY).Near(51, 51, 51, 4)) << At(CX, CY);
}

TEST_F(SceneDrawingTest, MeshesCastShadowsOnLitSurfacesUnlessTheyAreToldNot)
{
    // Looking straight down on a white floor; a cube floats above its left half, and the light
    // shines down and slightly to the right, so the shadow falls a little right of the cube.
    Camera& camera = AddCamera(BLUE, {0, 10, 0});
    camera.GetTransform().SetEulerAngles({90, 0, 0});
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 1, 1, 1}, "Standard"))
        .GetTransform()
        .SetLocalScale({12, 0.2f, 12});
    MeshRenderer& cube = AddShape(PrimitiveMesh::Cube, {-1.5f, 3, 0}, Surface({1, 0, 0, 1}, "Standard"));
    GameObject& sun = Scene().CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({70, 90, 0});
    auto* light = sun.AddComponent<Light>();
    light->Ambient = {0.3f, 0.3f, 0.3f, 1};
    light->ShadowStrength = 1.0f;
    Frame();
    // The shadow lies on the floor about a metre right of the cube: ambient light only there.
    const int shadowX = CX - 10, litX = CX + 60;
    EXPECT_TRUE(At(shadowX, CY).Near(0.3f * 1.3f * 255, 0.3f * 1.3f * 255, 0.3f * 1.3f * 255, 12)) << At(shadowX, CY);
    EXPECT_GT(At(litX, CY).R, 200) << At(litX, CY);

    cube.CastShadows = false;
    Frame();
    EXPECT_TRUE(At(shadowX, CY).Near(At(litX, CY).R, At(litX, CY).G, At(litX, CY).B, 6)) << At(shadowX, CY);
    cube.CastShadows = true;
    light->Shadows = false;
    Frame();
    EXPECT_TRUE(At(shadowX, CY).Near(At(litX, CY).R, At(litX, CY).G, At(litX, CY).B, 6)) << At(shadowX, CY);
}

TEST_F(SceneDrawingTest, AShadowFollowsItsCasterAndTheLight)
{
    // The floor and the floating cube of the test above; the shadow map is only drawn again
    // when something in it moved, and then it must be.
    Camera& camera = AddCamera(BLUE, {0, 10, 0});
    camera.GetTransform().SetEulerAngles({90, 0, 0});
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 1, 1, 1}, "Standard"))
        .GetTransform()
        .SetLocalScale({12, 0.2f, 12});
    MeshRenderer& cube = AddShape(PrimitiveMesh::Cube, {-1.5f, 3, 0}, Surface({1, 0, 0, 1}, "Standard"));
    GameObject& sun = Scene().CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({70, 90, 0});
    auto* light = sun.AddComponent<Light>();
    light->Ambient = {0.3f, 0.3f, 0.3f, 1};
    light->ShadowStrength = 1.0f;
    const float shade = 0.3f * 1.3f * 255;
    // Where the shadow is first and where it is once the cube is three metres further left.
    const int first = CX - 10, moved = CX - 73;
    Frame();
    ASSERT_TRUE(At(first, CY).Near(shade, shade, shade, 12)) << At(first, CY);
    ASSERT_GT(At(moved, CY).R, 200) << At(moved, CY);
    cube.GetTransform().SetPosition({-4.5f, 3, 0});
    Frame(1);
    EXPECT_GT(At(first, CY).R, 200) << At(first, CY);
    EXPECT_TRUE(At(moved, CY).Near(shade, shade, shade, 12)) << At(moved, CY);
    // The light turns to shine from the other side: the shadow falls to the cube's left.
    sun.GetTransform().SetEulerAngles({70, -90, 0});
    Frame(1);
    EXPECT_GT(At(moved, CY).R, 200) << At(moved, CY);
}

TEST_F(SceneDrawingTest, OutlineRingsTheMeshAndNotItsInside)
{
    AddCamera(BLUE);
    MeshRenderer& cube = AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 0, 0, 1}));
    auto* outline = cube.GetGameObject().AddComponent<Outline>();
    outline->SetColor({1, 1, 0, 1});
    outline->SetWidth(18.0f); // 6 pixels on this 240-pixel-high screen
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(255, 0, 0)) << At(CX, CY);
    // The cube's face ends about 23 pixels from the middle, so a 6-pixel ring lies at about 23 to
    // 29. 26 is within it and 40 well outside.
    EXPECT_TRUE(At(CX + 26, CY).Near(255, 255, 0)) << At(CX + 26, CY);
    EXPECT_TRUE(At(CX, CY + 26).Near(255, 255, 0)) << At(CX, CY + 26);
    EXPECT_TRUE(At(CX + 40, CY).Near(0, 0, 255)) << At(CX + 40, CY);

    // An invisible outline (alpha 0) leaves the background alone.
    outline->SetColor({1, 1, 0, 0});
    Frame();
    // The same pixel was yellow in the frame before.
    EXPECT_TRUE(At(CX + 26, CY).Near(0, 0, 255)) << At(CX + 26, CY);
}

TEST_F(SceneDrawingTest, OutlineCoversTheChildrensMeshes)
{
    AddCamera(BLUE);
    GameObject& parent = Scene().CreateObject("Tower");
    // The outline sits on an object with no mesh of its own, so a ring can come only from the
    // meshes of its children.
    auto* outline = parent.AddComponent<Outline>();
    outline->SetColor({0, 1, 0, 1});
    outline->SetWidth(18.0f);
    AddShape(PrimitiveMesh::Sphere, {0, 0, 0}, Surface({1, 0, 0, 1}), &parent.GetTransform());
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(255, 0, 0)) << At(CX, CY);
    // A strip of 15 by 5 pixels is searched for green across the sphere's right edge, so the test
    // does not hang on the exact pixel where the curved rim falls.
    EXPECT_GT(CountNear(Frame(), CX + 20, CY - 2, CX + 34, CY + 2, 0, 255, 0), 5);
}

TEST_F(SceneDrawingTest, TransparentThingsBlendFarToNearWhateverTheirTreeOrder)
{
    AddCamera(BLUE);
    // The near sprite comes first in the tree; drawn first it would be hidden by the far one.
    GameObject& nearObject = Scene().CreateObject("Near");
    // With the camera at z = -5 this sprite is 4 units away and the green one 6, so the order of
    // drawing must be the reverse of the order of creation.
    nearObject.GetTransform().SetPosition({0, 0, -1});
    nearObject.AddComponent<SpriteRenderer>()->Color = {1, 0, 0, 0.5f};
    GameObject& farObject = Scene().CreateObject("Far");
    farObject.GetTransform().SetPosition({0, 0, 1});
    farObject.AddComponent<SpriteRenderer>()->Color = {0, 1, 0, 1};
    Frame();
    // Half red over opaque green gives 0.5 * 255, about 128, in both channels; blue is 0 because
    // the green sprite covers the background.
    EXPECT_TRUE(At(CX, CY).Near(128, 128, 0, 6)) << At(CX, CY);
}

TEST_F(SceneDrawingTest, TransparentMeshShowsWhatIsBehindIt)
{
    AddCamera(BLUE);
    auto glass = Surface({1, 0, 0, 0.5f});
    // The material is marked transparent as well as given an alpha of 0.5. The cube behind is
    // added later, yet must already be in the picture when the glass is blended over it.
    glass->Transparent = true;
    AddShape(PrimitiveMesh::Quad, {0, 0, 0}, glass).GetTransform().SetLocalScale({3, 3, 1});
    AddShape(PrimitiveMesh::Cube, {0, 0, 2}, Surface({0, 1, 0, 1}));
    Frame();
    EXPECT_TRUE(At(CX, CY).Near(128, 128, 0, 6)) << At(CX, CY);
    // The glass reaches about 62 pixels from the middle and the cube behind it about 16, so 45
    // pixels up there is just blue background under the glass: half red and half blue.
    EXPECT_TRUE(At(CX, CY + 45).Near(128, 0, 128, 6)) << At(CX, CY + 45);
}

TEST_F(SceneDrawingTest, RadialArcSpriteShowsOnlyItsArcClockwiseFromTheTop)
{
    AddCamera(BLUE);
    GameObject& timer = Scene().CreateObject("Timer");
    timer.GetTransform().SetLocalScale({3, 3, 1});
    auto* sprite = timer.AddComponent<SpriteRenderer>();
    sprite->Color = {1, 1, 1, 1};
    // This is a reference to the sprite's own material, so the values set through it below take
    // effect in the next frame.
    Material& m = sprite->GetMaterial();
    m.Shader = "RadialArc";
    // The arc shown is 90 degrees, a quarter turn from the top to the right. The samples lie 30
    // pixels out both ways, in the middle of their quarters, away from the edges of the arc.
    m.SetFloat("_Arc2", 90.0f);
    m.SetFloat("_Angle", 0.0f);
    Frame();
    EXPECT_TRUE(At(CX + 30, CY + 30).Near(255, 255, 255)) << "top right " << At(CX + 30, CY + 30);
    EXPECT_TRUE(At(CX - 30, CY + 30).Near(0, 0, 255)) << "top left " << At(CX - 30, CY + 30);
    EXPECT_TRUE(At(CX + 30, CY - 30).Near(0, 0, 255)) << "bottom right " << At(CX + 30, CY - 30);

    // A full turn must also fill the bottom left quarter, the one not sampled above.
    m.SetFloat("_Arc2", 360.0f);
    Frame();
    EXPECT_TRUE(At(CX - 30, CY - 30).Near(255, 255, 255)) << "full circle " << At(CX - 30, CY - 30);
}

TEST_F(SceneDrawingTest, LinesParticlesAndWorldTextDrawWhereTheyAre)
{
    AddCamera(BLUE);
    GameObject& lineObject = Scene().CreateObject("Line");
    auto* line = lineObject.AddComponent<LineRenderer>();
    line->Positions = {{-2, 1, 0}, {2, 1, 0}};
    line->StartWidth = line->EndWidth = 0.3f;
    line->StartColor = line->EndColor = {1, 0, 0, 1};

    GameObject& sparks = Scene().CreateObject("Sparks");
    sparks.GetTransform().SetPosition({-1.5f, -1, 0});
    auto* emitter = sparks.AddComponent<ParticleEmitter>();
    // No speed and a long life keep the one particle where it starts, so its place on screen can
    // be foretold: -1.5 and -1 units are about -62 and -42 pixels.
    emitter->StartSpeed = 0.0f;
    emitter->StartSize = 0.8f;
    emitter->StartLifetime = 100.0f;
    emitter->StartColor = {0, 1, 0, 1};
    emitter->Burst = 1;
    emitter->Play(); // again, with these settings

    GameObject& label = Scene().CreateObject("Label");
    label.GetTransform().SetPosition({1.2f, -1, 0});
    auto* text = label.AddComponent<WorldText>();
    text->Value = "MM";
    text->CharacterSize = 0.8f;
    text->Color = {1, 1, 1, 1};

    // The pixels are kept because both counts of white below read this same frame.
    const gl::ImagePixels frame = Frame();
    // One unit at 5 is about 42 pixels here: the line is 12 pixels thick, 42 above the middle.
    EXPECT_TRUE(At(CX, CY + 42).Near(255, 0, 0)) << At(CX, CY + 42);
    // This is 22 pixels above the line's middle, well past its half thickness of 6.
    EXPECT_TRUE(At(CX, CY + 64).Near(0, 0, 255)) << At(CX, CY + 64);
    EXPECT_TRUE(At(CX - 62, CY - 42).Near(0, 255, 0, 30)) << At(CX - 62, CY - 42);
    EXPECT_GT(CountNear(frame, CX + 30, CY - 58, CX + 70, CY - 28, 255, 255, 255), 40);
    // The strip to the left of the label must hold no white, which catches text that starts too
    // far left or is drawn at the origin.
    EXPECT_EQ(CountNear(frame, CX - 40, CY - 58, CX + 20, CY - 28, 255, 255, 255), 0);
}

TEST_F(SceneDrawingTest, PicturesAreTexturesFromTheAssets)
{
    // A black background makes the transparent corners of the picture read as black.
    AddCamera({0, 0, 0, 1});
    GameObject& dot = Scene().CreateObject("Dot");
    dot.GetTransform().SetLocalScale({2, 2, 1});
    auto* sprite = dot.AddComponent<SpriteRenderer>();
    auto picture = std::make_shared<Texture>();
    picture->SetPath("sprites/Circle.png");
    sprite->Picture = picture;
    sprite->Color = {0, 1, 0, 1};
    Frame();
    // A disc: its middle is the tint, its corners are transparent.
    EXPECT_TRUE(At(CX, CY).Near(0, 255, 0)) << At(CX, CY);
    // At about 42 pixels a unit the disc has a radius of 42, while this point is about 54 from the
    // middle: inside the square of the sprite but outside the circle.
    EXPECT_TRUE(At(CX + 38, CY + 38).Near(0, 0, 0)) << At(CX + 38, CY + 38);
}

// Models come from a small assets folder of their own.
class ModelDrawingTest : public ClientFixture {
protected:
    ModelDrawingTest() : ClientFixture(std::filesystem::path(TIDEWELL_TEST_DATA_DIR) / "client" / "assets") {}

    // Takes a cube's renderer and swaps its mesh for one that names a model file, relative to the
    // assets folder given above. The surface is white, so the colours seen come from the model.
    MeshRenderer& AddModel(const std::string& path)
    {
        MeshRenderer& r = AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 1, 1, 1}));
        auto mesh = std::make_shared<Mesh>();
        mesh->ModelPath = path;
        r.MeshData = mesh;
        r.GetTransform().SetLocalScale({2, 2, 2});
        return r;
    }
};

TEST_F(ModelDrawingTest, GltfModelShowsItsFrontAndHidesItsBack)
{
    // glTF's front is +Z; seen from +Z (the camera turned round) the green quad shows.
    Camera& camera = AddCamera({0, 0, 1, 1}, {0, 0, 5});
    camera.GetTransform().SetEulerAngles({0, 180, 0});
    AddModel("models/GreenQuad.gltf");
    Frame();
    EXPECT_TRUE(At(160, 120).Near(0, 255, 0)) << At(160, 120);
    // From behind it is culled: the quad is single-sided.
    camera.GetTransform().SetPositionAndRotation({0, 0, -5}, Quat::Identity());
    Frame();
    EXPECT_TRUE(At(160, 120).Near(0, 0, 255)) << At(160, 120);
}

TEST_F(ModelDrawingTest, GltfBaseColourPictureIsUprightInBothFileKinds)
{
    // The same model is tried as glTF's JSON text and as its binary container, since the picture
    // may reach the loader by different ways.
    for (const char* path : {"models/TexturedQuad.gltf", "models/TexturedQuad.glb"}) {
        SCOPED_TRACE(path);
        Camera& camera = AddCamera({0, 0, 0, 1}, {0, 0, 5});
        camera.GetTransform().SetEulerAngles({0, 180, 0});
        MeshRenderer& model = AddModel(path);
        Frame();
        // The picture is red over blue.
        EXPECT_TRUE(At(160, 140).Near(255, 0, 0, 30)) << At(160, 140);
        // Rows count upwards, so 140 is above the middle and 100 below it. A picture loaded upside
        // down would swap the two colours.
        EXPECT_TRUE(At(160, 100).Near(0, 0, 255, 30)) << At(160, 100);
        // Both objects go before the next round, which would otherwise have two main cameras and
        // two models in the same place.
        Destroy(camera.GetGameObject());
        Destroy(model.GetGameObject());
    }
}

} // namespace
