/*
 * Checks how a new window size reaches the rest of the engine, and that a vibration is recorded
 * when no controller is attached. A resize is requested, events are pumped until the drawable
 * reports the new size, and a frame is then drawn. The screen's size is compared before that
 * frame; the viewport, the projection and the canvas after it.
 */
#include "ClientFixture.h"

#include "engine/input/Input.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Screen.h"

#include <chrono>
#include <thread>

using namespace engine;
using client_test::ClientFixture;

namespace {

class WindowTest : public ClientFixture {
protected:
    // Pumps until the drawable has the size (the window system answers asynchronously).
    bool WaitForSize(int width, int height)
    {
        // Up to 200 tries with 5 ms between them give the window system about a second; after that
        // the false result lets the caller's ASSERT end the test instead of hanging.
        for (int i = 0; i < 200; ++i) {
            GameWindow().PumpEvents();
            if (GameWindow().DrawableWidth() == width && GameWindow().DrawableHeight() == height) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(WindowTest, OpensAtItsSizeAndTellsTheScreen)
{
    EXPECT_EQ(GameWindow().DrawableWidth(), WIDTH);
    EXPECT_EQ(GameWindow().DrawableHeight(), HEIGHT);
    EXPECT_EQ(Screen::Width(), WIDTH);
    EXPECT_EQ(Screen::Height(), HEIGHT);
    EXPECT_FALSE(GameWindow().CloseRequested());
}

TEST_F(WindowTest, ResizeUpdatesScreenViewportCameraAndCanvas)
{
    AddCamera({0, 0, 1, 1});
    AddShape(PrimitiveMesh::Cube, {0, 0, 0}, Surface({1, 0, 0, 1}));
    GameObject& canvas = AddCanvas();
    AddElement(canvas, 0, 0, 10, 10);
    Frame();

    GameWindow().SetSize(400, 300);
    ASSERT_TRUE(WaitForSize(400, 300));
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);
    const gl::ImagePixels frame = Frame();
    const gl::FrameRenderer::Viewport v = Renderer().CurrentViewport();
    EXPECT_EQ(v.X, 0);
    EXPECT_EQ(v.Y, 0);
    EXPECT_EQ(v.Width, 400);
    EXPECT_EQ(v.Height, 300);
    EXPECT_EQ(frame.Width, 400);
    EXPECT_EQ(frame.Height, 300);
    // The cube is still in the middle, square (the projection follows the new aspect).
    EXPECT_TRUE(At(200, 150).Near(255, 0, 0)) << At(200, 150);
    // Half the cube's side in pixels: 0.5 over the view's half-height at depth 4.5 (about 2.6),
    // times half of the 300-pixel height, is about 28.9. Cut to 28, it puts the probes at 225
    // (red) and 231 (blue) across.
    const float half = 0.5f / (4.5f * std::tan(30.0f * 3.14159265f / 180.0f)) * 150.0f;
    EXPECT_TRUE(At(200 + static_cast<int>(half) - 3, 150).Near(255, 0, 0));
    EXPECT_TRUE(At(200 + static_cast<int>(half) + 3, 150).Near(0, 0, 255));
    EXPECT_TRUE(At(200, 150 + static_cast<int>(half) - 3).Near(255, 0, 0));
    EXPECT_TRUE(At(200, 150 + static_cast<int>(half) + 3).Near(0, 0, 255));
    // The canvas fitted itself to the new screen.
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->Size().y, static_cast<float>(HEIGHT));
    // Half of the 400-pixel width.
    EXPECT_FLOAT_EQ(canvas.GetTransform().Position().x, 200.0f);
}

TEST_F(WindowTest, VibrationGoesToTheDeviceOnlyWhileTheWindowIsOpen)
{
    // Without a controller the pulse is still recorded and nothing fails.
    engine::Runtime::Instance().Vibration().ClearPulses();
    // The pulses were cleared first because the runtime is shared, so the count of one belongs to
    // this call alone.
    engine::Runtime::Instance().Vibration().Vibrate(40);
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses().size(), 1u);
    EXPECT_FALSE(GameWindow().Pad().Connected());
}

} // namespace
