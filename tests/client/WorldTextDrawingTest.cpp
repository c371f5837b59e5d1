#include "ClientFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/WorldText.h"

#include <algorithm>

using namespace engine;
using client_test::ClientFixture;

namespace {

// World texts as the game authors them (a line 16 to 32 pixels high on a screen 720 high),
// drawn on a screen of that height.
class WorldTextDrawingTest : public ClientFixture {
protected:
    static constexpr int W = 1280, H = 720;

    void SetUp() override
    {
        ClientFixture::SetUp();
        GameWindow().SetSize(W, H);
        _camera = &AddCamera({0, 0, 0, 1});
        _camera->FieldOfView = 50.0f;
        GameObject& o = Scene().CreateObject("Label");
        _text = o.AddComponent<WorldText>();
        _text->Value = "Finish 2 LVL";
        _text->CharacterSize = 0.45f;
        _text->MinScreenHeight = 16;
        _text->MaxScreenHeight = 32;
        // The window takes its new size over a few frames; until then a frame can be read
        // from the old, smaller surface.
        Frame(3);
        ASSERT_EQ(GameWindow().DrawableHeight(), H);
    }
    // The label's anchor at a screen pixel, `depth` metres in front of the camera.
    void Place(float x, float y, float depth) { _text->GetTransform().SetPosition(_camera->ScreenToWorldPoint({x, y, depth})); }
    // The box round the white pixels drawn; false when there are none.
    bool Drawn(int& x0, int& y0, int& x1, int& y1, int& count)
    {
        const gl::ImagePixels frame = Frame();
        x0 = W, y0 = H, x1 = -1, y1 = -1, count = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (!client_test::Pixel::Of(frame.At(x, y)).Near(255, 255, 255, 120)) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                ++count;
            }
        }
        return count > 0;
    }

    Camera* _camera = nullptr;
    WorldText* _text = nullptr;
};

TEST_F(WorldTextDrawingTest, AFigureKeepsAReadableHeightInACloseUpAndFarAway)
{
    int x0, y0, x1, y1, count;
    // Half a metre from the camera the line would be over 400 pixels high.
    Place(W / 2.0f, H / 2.0f, 0.5f);
    ASSERT_TRUE(Drawn(x0, y0, x1, y1, count));
    EXPECT_LE(y1 - y0 + 1, 32) << "no taller than its largest line";
    EXPECT_GE(y1 - y0 + 1, 12);
    // A hundred metres away it would be 4 pixels high.
    Place(W / 2.0f, H / 2.0f, 100.0f);
    ASSERT_TRUE(Drawn(x0, y0, x1, y1, count));
    EXPECT_GE(y1 - y0 + 1, 10) << "no smaller than its smallest line";
    EXPECT_LE(y1 - y0 + 1, 16);
}

TEST_F(WorldTextDrawingTest, ALabelAnchoredInViewIsDrawnWhollyOnScreen)
{
    int x0, y0, x1, y1, whole;
    Place(W / 2.0f, H / 2.0f, 13.0f);
    ASSERT_TRUE(Drawn(x0, y0, x1, y1, whole));
    const int width = x1 - x0;
    struct Case {
        float X, Y;
    };
    for (const Case c : {Case{W - 10.0f, H / 2.0f}, Case{10.0f, H / 2.0f}, Case{W / 2.0f, H - 4.0f}, Case{W - 5.0f, 5.0f}}) {
        SCOPED_TRACE(::testing::Message() << "anchor at " << c.X << "," << c.Y);
        Place(c.X, c.Y, 13.0f);
        int count;
        ASSERT_TRUE(Drawn(x0, y0, x1, y1, count));
        EXPECT_NEAR(count, whole, whole / 12) << "every letter drawn";
        EXPECT_NEAR(x1 - x0, width, 2);
    }
    // An anchor out of view takes its label along: none of it peeks in, even with the anchor
    // just beyond an edge (a label over an object near the top of the view).
    for (const Case c : {Case{W + 400.0f, H / 2.0f}, Case{W / 2.0f, H + 3.0f}, Case{-3.0f, H / 2.0f},
                         Case{W + 3.0f, H / 2.0f}, Case{W / 2.0f, -3.0f}}) {
        SCOPED_TRACE(::testing::Message() << "anchor at " << c.X << "," << c.Y);
        Place(c.X, c.Y, 13.0f);
        EXPECT_FALSE(Drawn(x0, y0, x1, y1, whole)) << whole << " pixels of it drawn";
    }
}

} // namespace
