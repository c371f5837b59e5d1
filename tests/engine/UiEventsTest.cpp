/*
 * Checks which UI component a screen point reaches, which taps are announced, and how a pressed
 * control moves in and back. The hit tests build overlapping buttons and ask UiEvents::HandlerAt
 * directly, without any frame running. The tap and press tests queue pointer input instead and run
 * frames, since the queued input is handled there. Screen size, input, time scale and tap
 * listeners are reached through static calls rather than the fixture, so a test undoes what it
 * changes there.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PressSpring.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// Canvases in screen pixels with buttons placed by their bottom-left corner, the way the
// drawing sees them, so a press lands where the player sees the button.
class UiEventsTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }

    GameObject& AddCanvas(int sortingOrder, Transform* parent = nullptr)
    {
        GameObject& o = _runtime.Scene().CreateObject("Canvas", parent);
        // Only a nested canvas gets a rectangle here; it covers the whole 1280 x 720 screen from
        // the corner, so button coordinates mean the same in it as in its parent.
        if (parent) AddRect(o, 0, 0, 1280, 720);
        auto* canvas = o.AddComponent<Canvas>();
        canvas->SortingOrder = sortingOrder;
        canvas->Fit();
        return o;
    }

    Button& AddButton(GameObject& parent, float x, float y, float size)
    {
        GameObject& o = _runtime.Scene().CreateObject("Button", &parent.GetTransform());
        AddRect(o, x, y, size, size);
        return *o.AddComponent<Button>();
    }

    // With anchors and pivot all at zero, the position is the bottom-left corner and SizeDelta the
    // full size: 100, 100, 200, 200 covers 100 to 300 both ways.
    static void AddRect(GameObject& o, float x, float y, float w, float h)
    {
        auto* rect = o.AddComponent<UiRect>();
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->SizeDelta = {w, h};
        rect->SetAnchoredPosition({x, y});
    }

    testing_support::TestRuntime _runtime;
};

TEST_F(UiEventsTest, TheTopmostDrawnButtonTakesThePress)
{
    GameObject& back = AddCanvas(0);
    GameObject& front = AddCanvas(5);
    Button& below = AddButton(back, 100, 100, 200);
    Button& above = AddButton(front, 150, 150, 50);
    Button& later = AddButton(back, 120, 120, 50); // later in the same canvas: drawn over `below`

    EXPECT_EQ(UiEvents::HandlerAt({170, 170}), &above);
    // Inside `below` (100 to 300) and `later` (120 to 170) but short of `above`, which starts at
    // 150, so order within one canvas decides.
    EXPECT_EQ(UiEvents::HandlerAt({130, 130}), &later);
    EXPECT_EQ(UiEvents::HandlerAt({250, 280}), &below);
    EXPECT_EQ(UiEvents::HandlerAt({900, 600}), nullptr);
    EXPECT_FALSE(UiEvents::PointerOverUi());
}

TEST_F(UiEventsTest, ACanvasThatIsNotDrawnTakesNoPresses)
{
    GameObject& back = AddCanvas(0);
    GameObject& front = AddCanvas(5);
    Button& below = AddButton(back, 100, 100, 200);
    AddButton(front, 100, 100, 200);
    // Switches off the component, not its object: the button under it stays active and would
    // otherwise win with order 5 over 0.
    front.GetComponent<Canvas>()->SetEnabled(false);

    EXPECT_EQ(UiEvents::HandlerAt({150, 150}), &below);
}

TEST_F(UiEventsTest, ANestedCanvasIsHitInItsOwnSortingTurn)
{
    // The inner canvas comes later in the tree but sorts lower, so it is drawn first.
    GameObject& outer = AddCanvas(10);
    Button& outerButton = AddButton(outer, 100, 100, 200);
    GameObject& inner = AddCanvas(0, &outer.GetTransform());
    Button& innerButton = AddButton(inner, 100, 100, 200);

    EXPECT_EQ(UiEvents::HandlerAt({150, 150}), &outerButton);
    // No frame runs before the next query, so the new order, 20 over 10, must count at once.
    inner.GetComponent<Canvas>()->SortingOrder = 20;
    EXPECT_EQ(UiEvents::HandlerAt({150, 150}), &innerButton);
}

} // namespace

TEST_F(UiEventsTest, EveryTapOnAButtonIsAnnouncedWithWhetherItTookIt)
{
    GameObject& canvas = AddCanvas(0);
    Button& live = AddButton(canvas, 100, 100, 100);
    Button& dimmed = AddButton(canvas, 400, 100, 100);
    dimmed.Interactable = false;
    std::vector<std::pair<const Component*, bool>> taps;
    const size_t token = UiEvents::OnTap.Add([&](const Component& c, bool taken) { taps.emplace_back(&c, taken); });
    // One point in each button and one outside both. Press and release get a frame each, so that
    // they arrive as separate steps.
    for (const Vec2 at : {Vec2{150, 150}, Vec2{450, 150}, Vec2{800, 500}}) {
        Input::QueuePointerMove(at);
        Input::QueuePointerButton(true);
        _runtime.Frames(1);
        Input::QueuePointerButton(false);
        _runtime.Frames(1);
    }
    // The listener holds a reference to the local `taps`, so it must be gone before this test
    // returns.
    UiEvents::OnTap.Remove(token);
    const std::vector<std::pair<const Component*, bool>> expected = {{&live, true}, {&dimmed, false}};
    EXPECT_EQ(taps, expected) << "a tap beside every button is no tap";
}

TEST_F(UiEventsTest, AHeldButtonOrToggleIsPushedInAndSpringsBackAfterTheReleaseInRealTime)
{
    // Paused: menus over a stopped game must answer the same.
    Time::SetTimeScale(0.0f);
    GameObject& canvas = AddCanvas(0);
    Button& button = AddButton(canvas, 100, 100, 100);
    GameObject& toggleObject = _runtime.Scene().CreateObject("Toggle", &canvas.GetTransform());
    AddRect(toggleObject, 400, 100, 100, 100);
    Toggle& toggle = *toggleObject.AddComponent<Toggle>();
    // Takes either control as `pressed`; `other` must stay at rest, which in the second call also
    // relies on the first one having settled at exactly 0.
    const auto pressAndLetGo = [&](auto& pressed, auto& other, Vec2 at) {
        Input::QueuePointerMove(at);
        Input::QueuePointerButton(true);
        _runtime.Frames(10);
        EXPECT_TRUE(pressed.IsHeld());
        EXPECT_EQ(pressed.PressDepth(), 1.0f) << "in at once, for as long as it is held";
        EXPECT_FALSE(other.IsHeld());
        EXPECT_EQ(other.PressDepth(), 0.0f);

        // Let go off it: no click, but it comes back all the same.
        Input::QueuePointerMove({800, 500});
        Input::QueuePointerButton(false);
        std::vector<float> depths;
        // Counts the release in frames at 60 a second, plus two to cover the dropped fraction and
        // the settling; 0.5 seconds would give 32.
        const int frames = static_cast<int>(PressSpring::RELEASE_SECONDS * 60.0f) + 2;
        for (int i = 0; i < frames; ++i) {
            _runtime.Frames(1);
            depths.push_back(pressed.PressDepth());
        }
        EXPECT_FALSE(pressed.IsHeld());
        EXPECT_LT(depths.front(), 1.0f);
        EXPECT_GT(depths.front(), 0.5f) << "a spring, not a snap";
        EXPECT_LT(*std::min_element(depths.begin(), depths.end()), -0.05f) << "it swings just past rest";
        EXPECT_EQ(depths.back(), 0.0f) << "and settles";
    };
    {
        SCOPED_TRACE("button");
        pressAndLetGo(button, toggle, {150, 150});
    }
    {
        SCOPED_TRACE("toggle");
        pressAndLetGo(toggle, button, {450, 150});
        // Nothing here sets the toggle, so this expects it to start on; a click would have turned
        // it off.
        EXPECT_TRUE(toggle.IsOn()) << "let go off it: not flipped";
    }
    // The expectations above do not leave the test when they fail, so this line still runs then.
    Time::SetTimeScale(1.0f);
}
