/*
 * Feeds stick positions to a player fixture's input component and checks what comes out:
 * direction, lengths and angle, the order of the press and release listeners against the shared
 * drag flag, and the handover when a second input component appears. A pushed or released stick
 * takes effect only when a frame runs, so the tests run a frame before they look.
 */
#include "game/player/PlayerController.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::PlayerFixture;

namespace {
const std::vector<std::string> FIELD = PlayerFixture::OpenField(4, 3);
} // namespace

TEST(InputSystemTest, DirectionAndLengthsAreTheStickAsReportedOnTheAxesGiven)
{
    PlayerFixture f(FIELD);
    const struct {
        Vec2 stick;
        Vec3 direction;
        float sqr;
        float angle;
    } cases[] = {
        {{0.0f, 0.0f}, {0, 0, 0}, 0.0f, 0.0f},
        {{0.0f, 1.0f}, {0, 0, 1}, 1.0f, 0.0f},       // up: along +Z
        {{1.0f, 0.0f}, {1, 0, 0}, 1.0f, 90.0f},      // right: along +X
        {{-1.0f, 0.0f}, {-1, 0, 0}, 1.0f, -90.0f},   // left
        {{0.7071f, 0.7071f}, {0.7071f, 0, 0.7071f}, 1.0f, 45.0f},
        {{1.0f, 1.0f}, {1, 0, 1}, 2.0f, 45.0f},      // a square stick's corner: not clamped
    };
    // The stick is not let go between cases, so a reading left over from the previous push would
    // show up here.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
        f.Push(c.stick.x, c.stick.y);
        f.Frames(1);
        const Vec3 d = f.Input->GetDirection(Vec3::Right(), Vec3::Forward());
        EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(d.y, c.direction.y, 1e-4f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-4f);
        EXPECT_NEAR(f.Input->DirectionSqrMagnitude(), c.sqr, 1e-3f);
        EXPECT_NEAR(f.Input->DirectionMagnitude(), std::sqrt(c.sqr), 1e-3f);
        // The angle turns about Y from +Z towards +X, and a stick at rest reads as 0.
        EXPECT_NEAR(f.Input->GetRotation({0, 1, 0}).y, c.angle, 1e-2f);
    }
    // Other axes are the caller's choice.
    f.Push(1.0f, 0.5f);
    f.Frames(1);
    // The axes are scaled by the stick and not normalized: 1 * (0, 2, 0) + 0.5 * (0, 0, -1) = (0,
    // 2, -0.5).
    const Vec3 d = f.Input->GetDirection({0, 2, 0}, {0, 0, -1});
    EXPECT_NEAR(d.y, 2.0f, 1e-5f);
    EXPECT_NEAR(d.z, -0.5f, 1e-5f);
}

TEST(InputSystemTest, PressAndReleaseCallListenersBeforeTheDragFlagChanges)
{
    PlayerFixture f(FIELD);
    std::vector<std::pair<std::string, bool>> heard;
    // The flag is read inside the listener, which catches its value at the moment of the call.
    f.Input->OnPointerDown.Add([&]() { heard.emplace_back("down", InputSystem::GetPointerDrag()); });
    f.Input->OnPointerUp.Add([&]() { heard.emplace_back("up", InputSystem::GetPointerDrag()); });
    f.Push(0.0f, 1.0f);
    f.Frames(1);
    EXPECT_TRUE(InputSystem::GetPointerDrag());
    f.Release();
    f.Frames(1);
    EXPECT_FALSE(InputSystem::GetPointerDrag());
    const std::vector<std::pair<std::string, bool>> expected = {{"down", false}, {"up", true}};
    EXPECT_EQ(heard, expected);
}

TEST(InputSystemTest, ALaterInputSystemReplacesTheOneThePlayerListensTo)
{
    PlayerFixture f(FIELD);
    int starts = 0;
    f.Controller->OnStartMoving.Add([&]() { ++starts; });
    f.Push(1.0f, 0.0f);
    f.Frames(1);
    f.Release();
    f.Frames(1);
    // One full press must count first, or the unchanged count at the end would prove nothing.
    ASSERT_EQ(starts, 1);

    const Ref<InputSystem> first(f.Input);
    GameObject& other = f.rt.Scene().CreateObject("Input2");
    auto* second = other.AddComponent<InputSystem>();
    EXPECT_EQ(InputSystem::instance.Get(), second);
    f.Frames(1);
    EXPECT_FALSE(first) << "the older one is destroyed";
    second->PointerDown();
    second->PointerUp();
    EXPECT_EQ(starts, 1) << "the player subscribed to the first one";
}
