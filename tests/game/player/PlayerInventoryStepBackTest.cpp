#include "game/player/PlacingState.h"
#include "game/player/TargetingState.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::PlayerFixture;

namespace {

// The step back after placing: 0.3 towards the cell the player came from, at 5 a second.
// Frames of 1/45 s move it 1/9 a frame, so its last frame ends on the step's end.
constexpr float STEP = 0.3f;
constexpr float SPEED = 5.0f;
constexpr float FRAME = 1.0f / 45.0f;

struct StepCase {
    int FromC, FromR; // the cell the player walked in from, next to (3, 2)
};
std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << "from (" << c.FromC << ", " << c.FromR << ")"; }

class StepBackTest : public ::testing::TestWithParam<StepCase> {
protected:
    PlayerFixture f{PlayerFixture::OpenField(8, 5)};
};

} // namespace

TEST_P(StepBackTest, AfterPlacingThePlayerStepsBackAFixedWayAtItsSpeed)
{
    const StepCase c = GetParam();
    f.Inventory->AddItem(InventoryItem(&f.TowerTemplate("Block", 1)));
    f.Inventory->AddGems(1);
    f.StandOn(c.FromC, c.FromR);
    f.Frames(2);
    f.StandOn(3, 2);
    f.Frames(2);
    f.Inventory->ItemSelected(0);
    f.Frames(40);
    ASSERT_TRUE(f.In<PlacingState>()) << "pulled onto the cell centre";
    const Vec3 centre = f.Position();
    Vec3 back = f.Cell(c.FromC, c.FromR) - centre;
    back.y = 0.0f;
    back = back.Normalized();

    f.rt.Frames(2, FRAME);
    f.PlaceEvents->Teleport();
    // How far back the player is as the event comes and after each frame of the step.
    std::vector<float> along;
    const auto measure = [&]() {
        const Vec3 moved = f.Position() - centre;
        along.push_back(Vec3::Dot(moved, back));
        EXPECT_LT((Vec3{moved.x, 0.0f, moved.z} - back * along.back()).Magnitude(), 1e-4f) << "straight back";
    };
    measure();
    for (int frame = 0; frame < 20 && f.In<PlacingState>(); ++frame) {
        f.rt.Frames(1, FRAME);
        measure();
    }
    EXPECT_TRUE(f.In<TargetingState>()) << "the step's end hands over to the targeting";
    ASSERT_GE(along.size(), 3u);
    EXPECT_NEAR(along.back(), STEP, 1e-4f) << "it ends 0.3 back";
    // Every frame before the last covers the speed's distance.
    for (size_t i = 1; i + 1 < along.size(); ++i) EXPECT_NEAR(along[i] - along[i - 1], SPEED * FRAME, 1e-4f) << i;
    EXPECT_LT(along[along.size() - 2], STEP - SPEED * FRAME * 0.5f) << "the last frame but one is short of the end";
}

INSTANTIATE_TEST_SUITE_P(Sides, StepBackTest,
                         ::testing::Values(StepCase{2, 2}, StepCase{4, 2}, StepCase{3, 1}, StepCase{3, 3}));
