#include "ClientFixture.h"

#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressSpring.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using client_test::ClientFixture;
using client_test::CountNear;

namespace {

// The screen-space UI over the world: images with their fills, texts with their markup,
// canvases in order.
class UiDrawingTest : public ClientFixture {
protected:
    static std::shared_ptr<Sprite> Picture(const std::string& path)
    {
        auto picture = std::make_shared<Sprite>();
        picture->SetPath(path);
        return picture;
    }

    // The parent need not be the canvas itself: the button test passes the face's object to hang a
    // child image on it. With the plain white picture, `color` is the colour that shows on screen.
    // The component comes back by reference so that a test can change it between frames.
    Image& AddImage(GameObject& canvas, float x, float y, float w, float h, const Rgba& color,
                    const std::string& picture = "sprites/White.png")
    {
        auto* image = AddElement(canvas, x, y, w, h).AddComponent<Image>();
        image->Picture = Picture(picture);
        image->Color = color;
        return *image;
    }

    // Left alignment and white are set here so that a test can tell from the rectangle where the
    // letters begin, and can find them by one colour.
    Text& AddText(GameObject& canvas, float x, float y, float w, float h, const std::string& value, int size = 40)
    {
        auto* text = AddElement(canvas, x, y, w, h).AddComponent<Text>();
        text->Value = value;
        text->FontSize = size;
        text->Align = TextAlign::Left;
        text->Color = {1, 1, 1, 1};
        return *text;
    }
};

TEST_F(UiDrawingTest, LabelAndImageDrawInTheirRectanglesOverTheWorld)
{
    // The clear colour is blue, so a blue probe further down means that neither the cube nor the
    // UI covered that pixel.
    AddCamera({0, 0, 1, 1});
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 0, 0, 1}));
    GameObject& canvas = AddCanvas();
    AddText(canvas, 10, 180, 120, 50, "TIDE");
    AddImage(canvas, 275, 5, 40, 40, {0, 1, 0, 1});
    const gl::ImagePixels frame = Frame();

    EXPECT_TRUE(At(160, 120).Near(255, 0, 0)) << At(160, 120);
    // The label: white letters inside its rectangle and nowhere else.
    const int inside = CountNear(frame, 10, 180, 129, 229, 255, 255, 255);
    EXPECT_GT(inside, 150);
    // The count over the whole frame equals the count inside the label's rectangle, so no white
    // pixel lies outside it.
    EXPECT_EQ(CountNear(frame, 0, 0, WIDTH - 1, HEIGHT - 1, 255, 255, 255), inside);
    // The image in the bottom-right corner, exactly its rectangle.
    EXPECT_TRUE(At(295, 25).Near(0, 255, 0)) << At(295, 25);
    // The rectangle starts at (275, 5) and ends before (315, 45). This probe is one pixel in from
    // its corner; the next two are just past the left edge (273) and the top edge (47).
    EXPECT_TRUE(At(276, 6).Near(0, 255, 0)) << At(276, 6);
    EXPECT_TRUE(At(273, 25).Near(0, 0, 255)) << At(273, 25);
    EXPECT_TRUE(At(295, 47).Near(0, 0, 255)) << At(295, 47);
    // The area catches what single probes miss: 1600 green pixels, no row or column more or less.
    EXPECT_EQ(CountNear(frame, 0, 0, WIDTH - 1, HEIGHT - 1, 0, 255, 0, 10), 40 * 40);
}

TEST_F(UiDrawingTest, OnABigScreenTheWorldIsStretchedFromFewerPixelsAndTheUiDrawnAtFull)
{
    // A screen of more pixels than the scene may have: the world is drawn at half the width
    // and height, shadow and all, and stretched over the screen; the UI is not.
    Renderer().SetMaxScenePixels(WIDTH * HEIGHT / 4);
    Camera& camera = AddCamera({0, 0, 1, 1}, {0, 10, 0});
    camera.GetTransform().SetEulerAngles({90, 0, 0});
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 1, 1, 1}, "Standard")).GetTransform().SetLocalScale({12, 0.2f, 12});
    AddShape(PrimitiveMesh::Cube, {-1.5f, 3, 0}, Surface({1, 0, 0, 1}, "Standard"));
    GameObject& sun = Scene().CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({70, 90, 0});
    auto* light = sun.AddComponent<Light>();
    light->Ambient = {0.3f, 0.3f, 0.3f, 1};
    light->ShadowStrength = 1.0f;
    GameObject& canvas = AddCanvas();
    // On odd pixels, where a stretched edge would fall between the scene's pixels.
    AddImage(canvas, 11, 11, 41, 41, {0, 1, 0, 1});
    const gl::ImagePixels frame = Frame();

    EXPECT_EQ(Renderer().SceneWidth(), WIDTH / 2);
    EXPECT_EQ(Renderer().SceneHeight(), HEIGHT / 2);
    // The world fills the screen where it would unstretched: the red cube in the middle, its
    // shadow on the floor to its right (ambient light only), the lit floor beyond.
    const int cx = WIDTH / 2, cy = HEIGHT / 2;
    EXPECT_GT(At(cx - 40, cy).R, 150) << At(cx - 40, cy);
    EXPECT_LT(At(cx - 40, cy).G, 60) << At(cx - 40, cy);
    EXPECT_TRUE(At(cx - 10, cy).Near(0.3f * 1.3f * 255, 0.3f * 1.3f * 255, 0.3f * 1.3f * 255, 16)) << At(cx - 10, cy);
    EXPECT_GT(At(cx + 60, cy).R, 200) << At(cx + 60, cy);
    EXPECT_TRUE(At(2, HEIGHT - 3).Near(0, 0, 255)) << At(2, HEIGHT - 3);
    // The image keeps its exact rectangle, edges sharp.
    EXPECT_EQ(CountNear(frame, 0, 0, WIDTH - 1, HEIGHT - 1, 0, 255, 0, 10), 41 * 41);
    EXPECT_TRUE(At(11, 11).Near(0, 255, 0)) << At(11, 11);
    EXPECT_TRUE(At(51, 51).Near(0, 255, 0)) << At(51, 51);

    // Within the limit every pixel is drawn.
    Renderer().SetMaxScenePixels(WIDTH * HEIGHT);
    Frame();
    EXPECT_EQ(Renderer().SceneWidth(), WIDTH);
    EXPECT_EQ(Renderer().SceneHeight(), HEIGHT);
}

TEST_F(UiDrawingTest, ColourMarkupColoursItsRun)
{
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    Text& text = AddText(canvas, 10, 100, 300, 50, "HH<color=#00FF00>HH</color>");
    const gl::ImagePixels frame = Frame();
    // Two letters of about 30 pixels each, then two green ones.
    EXPECT_GT(CountNear(frame, 10, 100, 60, 149, 255, 255, 255), 100);
    // The first two letters span about x = 10 to 70 and the green ones 70 to 130. The boxes stop
    // at 60 and start at 72 to keep clear of the border between the runs.
    EXPECT_EQ(CountNear(frame, 10, 100, 60, 149, 0, 255, 0), 0);
    EXPECT_GT(CountNear(frame, 72, 100, 125, 149, 0, 255, 0), 100);
    EXPECT_EQ(CountNear(frame, 72, 100, 125, 149, 255, 255, 255), 0);
    // The markup itself is not drawn: nothing past the fourth letter.
    EXPECT_EQ(CountNear(frame, 135, 100, 310, 149, 255, 255, 255), 0);

    // The same text is realigned and drawn again. Four letters of about 30 pixels now end at x =
    // 310 and so begin near 190, which leaves the box up to 180 empty and puts the green pair at
    // the right end.
    text.Align = TextAlign::Right;
    const gl::ImagePixels right = Frame();
    EXPECT_EQ(CountNear(right, 10, 100, 180, 149, 255, 255, 255), 0);
    EXPECT_GT(CountNear(right, 250, 100, 309, 149, 0, 255, 0), 100);
}

TEST_F(UiDrawingTest, TheMoneyGlyphIsDrawnAsTheCoinPicture)
{
    // The game's icon set draws "@" as its gold coin, in the coin's colours whatever the
    // text's colour; the digits stay white.
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    AddText(canvas, 10, 100, 300, 60, "12 @", 48);
    const gl::ImagePixels frame = Frame();
    const int digits = CountNear(frame, 10, 100, 70, 159, 255, 255, 255);
    EXPECT_GT(digits, 150);
    // Gold of the coin's face (about 255, 219, 77) right of the digits, and no white there.
    EXPECT_GT(CountNear(frame, 80, 100, 140, 159, 250, 215, 75, 30), 300);
    EXPECT_EQ(CountNear(frame, 80, 100, 140, 159, 255, 255, 255, 10), 0);
}

TEST_F(UiDrawingTest, LongTextWrapsInsideItsRectangle)
{
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    // The rectangle covers x = 100 to 219, too narrow for the whole text on one line at this size.
    // The two counts after the draw show that nothing sticks out on the left or the right.
    AddText(canvas, 100, 40, 120, 160, "WAVE ONE WAVE TWO WAVE", 24);
    const gl::ImagePixels frame = Frame();
    EXPECT_EQ(CountNear(frame, 0, 0, 99, HEIGHT - 1, 255, 255, 255), 0);
    EXPECT_EQ(CountNear(frame, 220, 0, WIDTH - 1, HEIGHT - 1, 255, 255, 255), 0);
    // Three lines of about 28 pixels, centred on the rectangle's middle (y = 120).
    EXPECT_GT(CountNear(frame, 100, 138, 219, 160, 255, 255, 255), 50);
    // Three lines of 28 pixels make 84, so the block runs from about y = 78 to 162 with line
    // centres near 148, 120 and 92. The empty boxes at the end lie just below and above that
    // block.
    EXPECT_GT(CountNear(frame, 100, 110, 219, 130, 255, 255, 255), 50);
    EXPECT_GT(CountNear(frame, 100, 80, 219, 102, 255, 255, 255), 50);
    EXPECT_EQ(CountNear(frame, 100, 40, 219, 72, 255, 255, 255), 0);
    EXPECT_EQ(CountNear(frame, 100, 168, 219, 200, 255, 255, 255), 0);
}

TEST_F(UiDrawingTest, FillsShowTheirPartOfTheImage)
{
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    Image& bar = AddImage(canvas, 10, 10, 100, 40, {1, 0, 0, 1});
    bar.Fill = FillMethod::Horizontal;
    // Half of a bar from x = 10 to 110 reaches x = 60, so the probe at 40 is filled and the one at
    // 80 is not.
    bar.FillAmount = 0.5f;
    Image& column = AddImage(canvas, 130, 10, 40, 100, {0, 1, 0, 1});
    column.Fill = FillMethod::Vertical;
    // A vertical fill grows from the bottom: a quarter of 100 pixels from y = 10 ends at y = 35,
    // between the probes at 20 and 50.
    column.FillAmount = 0.25f;
    Image& clock = AddImage(canvas, 200, 100, 100, 100, {1, 1, 1, 1});
    clock.Fill = FillMethod::Radial360;
    clock.FillAmount = 0.25f;
    Frame();

    EXPECT_TRUE(At(40, 30).Near(255, 0, 0)) << At(40, 30);
    EXPECT_TRUE(At(80, 30).Near(0, 0, 0)) << At(80, 30);
    EXPECT_TRUE(At(150, 20).Near(0, 255, 0)) << At(150, 20);
    EXPECT_TRUE(At(150, 50).Near(0, 0, 0)) << At(150, 50);
    // A quarter, clockwise from the top: the top-right quarter.
    EXPECT_TRUE(At(275, 175).Near(255, 255, 255)) << At(275, 175);
    // The clock's centre is (250, 150). This probe is in the top-left quarter, which a
    // counter-clockwise fill would cover; the next is in the bottom-right one, which a fill past a
    // quarter would reach.
    EXPECT_TRUE(At(225, 175).Near(0, 0, 0)) << At(225, 175);
    EXPECT_TRUE(At(275, 125).Near(0, 0, 0)) << At(275, 125);

    // An amount of zero has to draw nothing at all, not a full circle or a thin slice.
    clock.FillAmount = 0.0f;
    Frame();
    EXPECT_TRUE(At(275, 175).Near(0, 0, 0)) << At(275, 175);
}

TEST_F(UiDrawingTest, ButtonThatIsNotInteractableIsShadedButStaysOpaque)
{
    // A red world behind: a greyed-out control must not let it through.
    AddCamera({1, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    Image& face = AddImage(canvas, 100, 100, 60, 40, {1, 1, 1, 1});
    auto* button = face.GetGameObject().AddComponent<Button>();
    AddImage(face.GetGameObject(), 5, 5, 10, 10, {1, 1, 1, 1});
    Frame();
    EXPECT_TRUE(At(130, 130).Near(255, 255, 255)) << At(130, 130);

    button->SetInteractable(false);
    Frame();
    const int dim = static_cast<int>(255 * 0.78f + 0.5f);
    EXPECT_TRUE(At(130, 130).Near(dim, dim, dim, 3)) << At(130, 130);
    // The images below it are shaded alike.
    EXPECT_TRUE(At(110, 110).Near(dim, dim, dim, 3)) << At(110, 110);
}

TEST_F(UiDrawingTest, AHeldButtonOrToggleDrawsPushedInAndItsReleaseDrawsItBackAtRest)
{
    AddCamera({1, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    const auto pushedAndBack = [&](auto& control, GameObject& face) {
        AddImage(face, 4, 4, 20, 20, {0, 0, 1, 1}); // an icon in its corner
        const auto atRest = [&] {
            EXPECT_TRUE(At(150, 130).Near(255, 255, 255)) << At(150, 130);
            EXPECT_TRUE(At(101, 130).Near(255, 255, 255)) << At(101, 130) << " its edge";
            EXPECT_TRUE(At(105, 105).Near(0, 0, 255)) << At(105, 105) << " the icon";
        };
        Frame();
        atRest();

        control.SetHeld(true);
        Frame();
        // 8 % smaller about its middle: 4 px in from each side, 2.4 px from top and bottom.
        const int shade = static_cast<int>(255 * 0.8f + 0.5f);
        EXPECT_TRUE(At(150, 130).Near(shade, shade, shade, 3)) << At(150, 130) << " darker";
        EXPECT_TRUE(At(101, 130).Near(255, 0, 0)) << At(101, 130) << " the world shows where its edge was";
        EXPECT_TRUE(At(198, 130).Near(255, 0, 0)) << At(198, 130);
        EXPECT_TRUE(At(106, 130).Near(shade, shade, shade, 3)) << At(106, 130) << " the face, still opaque";
        EXPECT_TRUE(At(105, 105).Near(shade, shade, shade, 3)) << At(105, 105) << " the icon moves in with it";
        EXPECT_TRUE(At(110, 110).Near(0, 0, shade, 3)) << At(110, 110);

        control.SetHeld(false);
        Frame(static_cast<int>(PressSpring::RELEASE_SECONDS * 60.0f) + 2);
        atRest();
    };
    {
        SCOPED_TRACE("button");
        Image& face = AddImage(canvas, 100, 100, 100, 60, {1, 1, 1, 1});
        pushedAndBack(*face.GetGameObject().AddComponent<Button>(), face.GetGameObject());
        face.GetGameObject().SetActive(false);
    }
    {
        SCOPED_TRACE("toggle");
        Image& face = AddImage(canvas, 100, 100, 100, 60, {1, 1, 1, 1});
        pushedAndBack(*face.GetGameObject().AddComponent<Toggle>(), face.GetGameObject());
    }
}

TEST_F(UiDrawingTest, CanvasesDrawInSortingOrderThenTreeOrder)
{
    AddCamera({0, 0, 0, 1});
    // The canvas with the higher order is created first on purpose. If creation order decided, the
    // green image would cover the red one where they overlap, from x = 120 to 149.
    GameObject& top = AddCanvas(5);
    GameObject& bottom = AddCanvas(0);
    AddImage(top, 100, 100, 50, 50, {1, 0, 0, 1});
    AddImage(bottom, 120, 100, 50, 50, {0, 1, 0, 1});
    Frame();
    EXPECT_TRUE(At(140, 120).Near(255, 0, 0)) << At(140, 120);
    EXPECT_TRUE(At(160, 120).Near(0, 255, 0)) << At(160, 120);
}

TEST_F(UiDrawingTest, RotatedImageTurnsWithItsTransform)
{
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    Image& arrow = AddImage(canvas, 160, 120, 100, 10, {1, 1, 1, 1});
    UiRect* rect = arrow.GetGameObject().GetComponent<UiRect>();
    // With the pivot in the middle, the anchored position names the image's centre, so the image
    // spans x = 110 to 210 and y = 115 to 125.
    rect->Pivot = {0.5f, 0.5f};
    rect->SetAnchoredPosition({160, 120});
    Frame();
    EXPECT_TRUE(At(200, 120).Near(255, 255, 255)) << At(200, 120);
    EXPECT_TRUE(At(160, 160).Near(0, 0, 0)) << At(160, 160);

    // A quarter turn about the pivot swaps the extents to x = 155 to 165 and y = 70 to 170, so the
    // two probes trade colours.
    arrow.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Frame();
    EXPECT_TRUE(At(200, 120).Near(0, 0, 0)) << At(200, 120);
    EXPECT_TRUE(At(160, 160).Near(255, 255, 255)) << At(160, 160);
}

TEST_F(UiDrawingTest, PreservedAspectKeepsThePictureRoundAtThePivot)
{
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    Image& disc = AddImage(canvas, 20, 100, 200, 50, {1, 1, 1, 1}, "sprites/Circle.png");
    disc.PreserveAspect = true;
    Frame();
    // A 50 x 50 disc at the left (the pivot is the bottom-left corner).
    EXPECT_TRUE(At(45, 125).Near(255, 255, 255)) << At(45, 125);
    // This is the middle of the full 200 x 50 rectangle. It would be white if the disc were
    // stretched or centred instead of kept at the pivot.
    EXPECT_TRUE(At(120, 125).Near(0, 0, 0)) << At(120, 125);
}

TEST_F(UiDrawingTest, HiddenElementsAndDisabledImagesAreNotDrawn)
{
    AddCamera({0, 0, 0, 1});
    GameObject& canvas = AddCanvas();
    // Three ways to be invisible: a disabled component, an inactive object and a colour with zero
    // alpha. Together they must leave the whole frame at the black clear colour.
    AddImage(canvas, 10, 10, 50, 50, {1, 0, 0, 1}).SetEnabled(false);
    AddImage(canvas, 100, 10, 50, 50, {0, 1, 0, 1}).GetGameObject().SetActive(false);
    AddImage(canvas, 200, 10, 50, 50, {1, 1, 1, 0});
    EXPECT_EQ(CountNear(Frame(), 0, 0, WIDTH - 1, HEIGHT - 1, 0, 0, 0, 2), WIDTH * HEIGHT);
}

} // namespace
