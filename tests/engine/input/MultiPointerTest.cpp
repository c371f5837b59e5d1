/*
 * Queues press, move and release events for several pointers and checks that each pointer keeps
 * its own position and button state, first on Input alone and then through the UI. Events wait in
 * a queue until Input::BeginFrame turns them into the state that the PointerPressed, PointerHeld
 * and PointerPosition calls report. The UI tests then run UiEvents::Process, which carries that
 * state to a joystick and a button. Input and UiEvents are static and outlive a test, so each test
 * resets them at its start and end.
 */
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MultiPointerTest, FingersPressAndMoveEachWithItsOwnPlaceAndButton)
{
    Input::Reset();
    Input::QueuePointerMove({10, 20});
    Input::QueuePointerButton(true);
    Input::QueuePointerMove({300, 40}, 1); // does not merge into pointer 0's move
    Input::QueuePointerButton(true, 1);
    // MAX_POINTERS is one past the last valid index and -1 lies below the first, so these two
    // calls try both ends of the range.
    Input::QueuePointerMove({5, 5}, Input::MAX_POINTERS); // no such pointer: ignored
    Input::QueuePointerButton(true, -1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed() && Input::PointerPressed(1));
    EXPECT_EQ(Input::PointerPosition().x, 10.0f);
    EXPECT_EQ(Input::PointerPosition(1).x, 300.0f);
    EXPECT_FALSE(Input::PointerHeld(2));
    // One BeginFrame takes up the events of both pointers, and the two with a bad index do not
    // stay behind in the queue.
    EXPECT_EQ(Input::QueuedCount(), 0u);

    // The second finger lets go and comes back while the first holds: its release and its
    // new press fall into two frames; pointer 0 is held throughout.
    Input::QueuePointerButton(false, 1);
    Input::QueuePointerMove({320, 60}, 1);
    Input::QueuePointerButton(true, 1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleased(1));
    EXPECT_FALSE(Input::PointerPressed(1));
    EXPECT_TRUE(Input::PointerHeld() && !Input::PointerPressed());
    // Nothing new was queued: this frame takes up the press that the frame before left waiting
    // behind the release.
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed(1));
    EXPECT_EQ(Input::PointerPosition(1).x, 320.0f);
    EXPECT_EQ(Input::PointerPosition().x, 10.0f);
    Input::Reset();
}

// A phone's screen: one finger holds the joystick while another taps a button.
class MultiPointerUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(1280, 720);
        Input::Reset();
        UiEvents::Reset();
        GameObject& canvas = _runtime.Scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>()->Fit();
        // The stick covers the left half of the 1280 by 720 screen, and the button spans x 1000 to
        // 1100 and y 100 to 200. The areas do not overlap, so a touch's position alone decides
        // which one it reaches.
        GameObject& stick = Add(canvas, "Stick", 0, 0, 640, 720);
        _joystick = stick.AddComponent<Joystick>();
        _button = Add(canvas, "Card", 1000, 100, 100, 100).AddComponent<Button>();
        _button->OnClick.AddListener([this] { ++_clicks; });
    }
    void TearDown() override
    {
        Input::Reset();
        UiEvents::Reset();
    }

    GameObject& Add(GameObject& parent, const char* name, float x, float y, float w, float h)
    {
        GameObject& o = _runtime.Scene().CreateObject(name, &parent.GetTransform());
        auto* rect = o.AddComponent<UiRect>();
        // Anchors and pivot all sit at zero, so that x and y place the rect's corner and w and h
        // are its whole size.
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->SizeDelta = {w, h};
        rect->SetAnchoredPosition({x, y});
        return o;
    }

    static void Frame()
    {
        // BeginFrame has to come first: Process would otherwise work on the pointer state of the
        // frame before.
        Input::BeginFrame();
        UiEvents::Process();
    }

    testing_support::TestRuntime _runtime;
    Joystick* _joystick = nullptr;
    Button* _button = nullptr;
    int _clicks = 0;
};

TEST_F(MultiPointerUiTest, ASecondFingerTapsAButtonWhileTheFirstHoldsTheJoystick)
{
    Input::QueuePointerMove({300, 300});
    Input::QueuePointerButton(true);
    Frame();
    // The press and the drag get a frame each. The finger moves 80 along y with x unchanged, which
    // has to push Vertical past 0.5.
    Input::QueuePointerMove({300, 380});
    Frame();
    ASSERT_TRUE(_joystick->Held());
    EXPECT_GT(_joystick->Vertical(), 0.5f);

    Input::QueuePointerMove({1050, 150}, 1);
    Input::QueuePointerButton(true, 1);
    Frame();
    Input::QueuePointerButton(false, 1);
    Frame();
    EXPECT_EQ(_clicks, 1);
    EXPECT_TRUE(_joystick->Held()) << "the tap did not take the joystick's finger";
    EXPECT_GT(_joystick->Vertical(), 0.5f);

    // A third finger landing on the joystick does not take it over; the first one's release
    // lets it go.
    Input::QueuePointerMove({100, 100}, 2);
    Input::QueuePointerButton(true, 2);
    Frame();
    EXPECT_GT(_joystick->Vertical(), 0.5f);
    // The call without an index means pointer 0, the finger that took the joystick.
    Input::QueuePointerButton(false);
    Frame();
    EXPECT_FALSE(_joystick->Held());
    Input::QueuePointerButton(false, 2);
    Frame();
    EXPECT_FALSE(_joystick->Held());
    EXPECT_EQ(_clicks, 1);
}

} // namespace
