/*
 * Puts a player into a starting state, applies one push whose squared length is just below,
 * exactly at or just above 0.01, steps a single frame and checks the resulting state by name. Each
 * case carries its start, push and expected name, so the parameter list at the end is the whole
 * table of outcomes.
 */
#include "game/player/IdleState.h"
#include "game/player/RunState.h"
#include "game/player/WalkState.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace engine;
using namespace game;
using testing_support::PlayerFixture;

namespace {

// A push whose squared length is exactly 0.01 in float, and the floats next to it.
constexpr Vec2 AT_BORDER{0x1.0624dep-8f, 0x1.9945aep-4f};
constexpr Vec2 BELOW{0x1.0624dep-8f, 0x1.9945acp-4f};
constexpr Vec2 ABOVE{0x1.0624dep-8f, 0x1.9945b0p-4f};

enum class From { IDLE, WALK, RUN };

struct BorderCase {
    From State;
    Vec2 Push;
    const char* Expected;
};
std::ostream& operator<<(std::ostream& out, const BorderCase& c)
{
    // Indexed by the enum's value, so the order must match From and a new enumerator needs its
    // name here too.
    const char* names[] = {"idle", "walk", "run"};
    return out << "from " << names[static_cast<int>(c.State)] << ", s = " << c.Push.x * c.Push.x + c.Push.y * c.Push.y;
}

std::string StateName(const PlayerFixture& f)
{
    if (f.In<IdleState>()) return "Idle";
    if (f.In<WalkState>()) return "Walk";
    if (f.In<RunState>()) return "Run";
    return "other";
}

class IdleWalkBorderTest : public ::testing::TestWithParam<BorderCase> {};

} // namespace

TEST_P(IdleWalkBorderTest, StandingAndMovingPartAtASquaredPushOfOneHundredth)
{
    // If these sums round differently on some target, the test stops here instead of blaming the
    // states.
    ASSERT_EQ(AT_BORDER.x * AT_BORDER.x + AT_BORDER.y * AT_BORDER.y, 0.01f);
    ASSERT_LT(BELOW.x * BELOW.x + BELOW.y * BELOW.y, 0.01f);
    ASSERT_GT(ABOVE.x * ABOVE.x + ABOVE.y * ABOVE.y, 0.01f);
    const BorderCase c = GetParam();
    PlayerFixture f(PlayerFixture::OpenField(8, 7));
    f.StandOn(3, 3);
    if (c.State != From::IDLE) {
        // 0.3 squares to 0.09, well above the border, and one frame is enough to walk; running
        // gets a push of 0.8 and two frames.
        f.Push(0.0f, c.State == From::RUN ? 0.8f : 0.3f);
        f.Frames(c.State == From::RUN ? 2 : 1);
    }
    // Confirms the starting state, since a case that began elsewhere could still end in the
    // expected one.
    ASSERT_EQ(StateName(f), c.State == From::IDLE ? "Idle" : c.State == From::WALK ? "Walk" : "Run");
    f.Push(c.Push.x, c.Push.y);
    f.Frames(1);
    EXPECT_EQ(StateName(f), c.Expected);
}

// Standing starts walking only above 0.01; walking and running stop only below it.
INSTANTIATE_TEST_SUITE_P(
    Pushes, IdleWalkBorderTest,
    ::testing::Values(BorderCase{From::IDLE, BELOW, "Idle"}, BorderCase{From::IDLE, AT_BORDER, "Idle"},
                      BorderCase{From::IDLE, ABOVE, "Walk"}, BorderCase{From::WALK, BELOW, "Idle"},
                      BorderCase{From::WALK, AT_BORDER, "Walk"}, BorderCase{From::WALK, ABOVE, "Walk"},
                      BorderCase{From::RUN, BELOW, "Idle"}, BorderCase{From::RUN, AT_BORDER, "Walk"}));
