#include "game/services/GameConfig.h"
#include "game/flow/StageManager.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// Frames of 1/60 s: ten seconds, the tuning's start interval and the next-wave countdown.
constexpr int TEN_SECONDS = 600;
// The release phase of the one-mob wave: 0.1 s.
constexpr int WAVE_FRAMES = 6;

// A stage with a lighthouse and spawners of index 0, 1 and 2, one grunt each. The wave is the
// shortest a map may have, so a spawner's mob comes a tenth of a second after its pause ends.
std::string ThreeGroups()
{
    std::string objects = StageFixture::Lighthouse(10, 3, 2);
    for (int i = 0; i < 3; ++i)
        objects += ", " + StageFixture::Spawner(20 + i, 9, i, i, "1 x templates/mobs/Grunt.json over 0.1");
    return StageFixture::Map(StageFixture::Field(), objects);
}

class SpawnerSetupTest : public ::testing::Test {
protected:
    SpawnerSetupTest() : stage({{ThreeGroups()}, {ThreeGroups()}, {ThreeGroups()}, {ThreeGroups()}}) {}

    void Start(int32_t level)
    {
        stage.SetProgress(level, 0);
        stage.Load("LevelScene");
        stage.Press("Start");
    }
    MobCreator& Group(int32_t index)
    {
        for (const auto& c : stage.Stage().Creators()) {
            if (c->Index() == index) return *c;
        }
        throw std::logic_error("no spawner of that index");
    }
    // Reports the group's mob destroyed, as its death would.
    void Finish(int32_t index) { stage.Stage().MobDestroyed(nullptr, &Group(index)); }
    bool CountdownShown()
    {
        const GameObject* panel = stage.Active().FindObject("NextWavePanel");
        return panel && panel->ActiveInHierarchy();
    }

    StageFixture stage;
};

struct GroupCase {
    int32_t Level;
    int32_t Group;
};
std::ostream& operator<<(std::ostream& out, const GroupCase& c) { return out << "level " << c.Level << ", group " << c.Group; }

class StartIntervalTest : public SpawnerSetupTest, public ::testing::WithParamInterface<GroupCase> {};

} // namespace

TEST_P(StartIntervalTest, AStartedGroupWaitsItsStartIntervalAsTheCountdownShows)
{
    const GroupCase c = GetParam();
    Start(c.Level);
    ASSERT_NE(GameConfig::instance, nullptr);
    ASSERT_FLOAT_EQ(GameConfig::instance->Properties().WaveStartInterval(), 10.0f) << "the countdown's length";
    // On level 0 the tutorial mark starts the first group at once; here it is never placed,
    // so the first group is simply reported finished.
    for (int32_t g = 0; g < c.Group; ++g) Finish(g);
    ASSERT_TRUE(Group(c.Group).Generating());
    ASSERT_EQ(CountdownShown(), c.Group > 0) << "a later group shows the countdown";

    int released = -1;
    int hidden = -1;
    for (int frame = 1; frame <= 2 * TEN_SECONDS && released < 0; ++frame) {
        stage.Frames(1);
        if (hidden < 0 && !CountdownShown()) hidden = frame;
        if (Group(c.Group).AliveMobs() > 0) released = frame;
    }
    EXPECT_NEAR(released, TEN_SECONDS + WAVE_FRAMES, 1) << "the first mob waits the whole start interval";
    if (c.Group > 0) {
        EXPECT_NEAR(hidden, TEN_SECONDS, 1) << "the countdown runs out as the pause ends";
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, StartIntervalTest,
                         ::testing::Values(GroupCase{1, 0}, GroupCase{1, 1}, GroupCase{1, 2}, GroupCase{0, 1},
                                           GroupCase{0, 2}, GroupCase{3, 0}));

namespace {

struct StrengthCase {
    int32_t Level;
    float Multiplier;
};
std::ostream& operator<<(std::ostream& out, const StrengthCase& c) { return out << "level " << c.Level; }

class MobStrengthTest : public SpawnerSetupTest, public ::testing::WithParamInterface<StrengthCase> {};

} // namespace

TEST_P(MobStrengthTest, ReleasedMobsCarryTheStrengthOfTheirPassThroughTheLevels)
{
    const StrengthCase c = GetParam();
    Start(c.Level);
    EXPECT_FLOAT_EQ(stage.Stage().ParamsMultiplier(), c.Multiplier);
    Group(0).CreateMob();
    stage.Frames(1);
    std::vector<MobBase*> mobs;
    stage.Active().FindObjectsOfType(mobs);
    ASSERT_EQ(mobs.size(), 1u) << "the preview has none";
    EXPECT_FLOAT_EQ(mobs[0]->Health(), 14.0f * c.Multiplier) << "the Grunt's health times the multiplier";
}

// Four levels: the first pass is levels 0 to 3; level 4 starts the second.
INSTANTIATE_TEST_SUITE_P(Levels, MobStrengthTest,
                         ::testing::Values(StrengthCase{0, 0.5f}, StrengthCase{1, 1.0f}, StrengthCase{2, 1.0f},
                                           StrengthCase{3, 1.0f}, StrengthCase{4, 2.0f}));
