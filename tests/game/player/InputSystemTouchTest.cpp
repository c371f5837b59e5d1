#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/player/InputSystem.h"
#include "game/player/PlayerController.h"
#include "tests/support/ScriptedLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace engine;
using namespace game;
using testing_support::ScriptedLevel;

namespace {

// Where the finger lands: in the stick's half of a 1280 x 720 screen, clear of the HUD.
constexpr Vec2 PRESS{320.0f, 400.0f};
// The stick's full deflection, in pixels of a screen of its canvas's reference size.
constexpr float HANDLE_RANGE = 80.0f;

struct DragCase {
    Vec2 Offset; // of the finger from where it landed, in screen pixels (y up)
    Vec2 Stick;  // the deflection the input reports
};
std::ostream& operator<<(std::ostream& out, const DragCase& c)
{
    return out << "finger moved by (" << c.Offset.x << ", " << c.Offset.y << ")";
}

// The level's own controls and player; the finger is played through the pointer queue, as
// a phone's touch screen reports it.
class TouchDragTest : public ::testing::TestWithParam<DragCase> {
protected:
    TouchDragTest()
    {
        Screen::SetSize(1280, 720);
        level.rt.Frames(2);
        level.inventory->GetComponent<PlayerController>()->OnStopMoving.Add([this]() { ++stops; });
    }
    ~TouchDragTest() override { Input::Reset(); }

    void Finger(const Vec2& at, bool down)
    {
        Input::QueuePointerMove(at);
        Input::QueuePointerButton(down);
    }
    Vec3 Direction() const { return InputSystem::instance->GetDirection({1, 0, 0}, {0, 0, 1}); }

    ScriptedLevel level;
    int stops = 0;
};

} // namespace

TEST_P(TouchDragTest, TheFingersOffsetSteersPastTheDeadZoneAndTheLiftReleases)
{
    const DragCase c = GetParam();
    Finger(PRESS, true);
    level.rt.Frames(1);
    ASSERT_TRUE(InputSystem::GetPointerDrag()) << "the touch holds the stick";
    const Vec3 start = level.Position();
    Input::QueuePointerMove(PRESS + c.Offset);
    level.rt.Frames(1);

    const Vec3 d = Direction();
    EXPECT_NEAR(d.x, c.Stick.x, 1e-3f);
    EXPECT_NEAR(d.z, c.Stick.y, 1e-3f);
    EXPECT_EQ(d.y, 0.0f);
    level.rt.Frames(30);
    const Vec3 moved = level.Position() - start;
    const bool steers = c.Stick.x * c.Stick.x + c.Stick.y * c.Stick.y > 0.01f;
    if (steers) {
        // The body goes the way the finger went: screen up is world +Z.
        const Vec3 way = Vec3{moved.x, 0.0f, moved.z}.Normalized();
        const Vec3 expected = Vec3{c.Stick.x, 0.0f, c.Stick.y}.Normalized();
        EXPECT_GT(Vec3::Dot(way, expected), 0.99f) << moved.x << ", " << moved.z;
    } else {
        EXPECT_LT((Vec3{moved.x, 0.0f, moved.z}.Magnitude()), 1e-3f) << "too small a push does not walk";
    }

    Finger(PRESS + c.Offset, false);
    level.rt.Frames(1);
    EXPECT_FALSE(InputSystem::GetPointerDrag());
    EXPECT_EQ(Direction(), Vec3(0, 0, 0));
    EXPECT_EQ(stops, 1) << "the lift stops the player once";
    const Vec3 lifted = level.Position();
    level.rt.Frames(30);
    EXPECT_LT(Vec3::Distance(level.Position(), lifted), 0.2f) << "no drift after the lift";
}

// The dead zone is 0.05 of the deflection (4 px); beyond the full 80 px the stick stays at
// its rim. Pushes whose square is 0.01 or less turn the stick but do not walk.
INSTANTIATE_TEST_SUITE_P(
    Fingers, TouchDragTest,
    ::testing::Values(DragCase{{3.0f, 0.0f}, {0.0f, 0.0f}}, DragCase{{0.0f, -3.9f}, {0.0f, 0.0f}},
                      DragCase{{4.4f, 0.0f}, {4.4f / HANDLE_RANGE, 0.0f}}, DragCase{{40.0f, 40.0f}, {0.5f, 0.5f}},
                      DragCase{{-80.0f, 0.0f}, {-1.0f, 0.0f}}, DragCase{{0.0f, -240.0f}, {0.0f, -1.0f}},
                      DragCase{{120.0f, 160.0f}, {0.6f, 0.8f}}, DragCase{{-20.0f, 60.0f}, {-0.25f, 0.75f}}));
