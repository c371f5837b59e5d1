#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/flow/StageManager.h"
#include "game/world/EssentialController.h"
#include "game/world/EssentialObject.h"
#include "game/world/TowerBase.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

constexpr int FPS = 60;

// A travelling essential on the stage's map, going from tile (1, 4) four tiles right to
// (5, 4), then four tiles up to (5, 0); `timing` is the marker's properties, if any.
std::string RouteStage(const std::string& timing)
{
    std::string route = StageFixture::Route(10, {{1, 4}, {5, 4}, {5, 0}});
    if (!timing.empty()) route.insert(route.size() - 1, ", \"properties\": [" + timing + "]");
    return StageFixture::Map(StageFixture::Field(),
                             route + ", " + StageFixture::Spawner(20, 9, 2, 0, "1 x templates/mobs/Grunt.json over 30"));
}

std::string FloatProperty(const char* name, float value)
{
    return std::string("{\"name\": \"") + name + "\", \"type\": \"float\", \"value\": " + std::to_string(value) + "}";
}

// Level 2 (where the stage sends its essentials off itself) with the route stage.
class RouteTest : public ::testing::Test {
protected:
    explicit RouteTest(const std::string& timing = "") : stage({{RouteStage(timing)}, {RouteStage(timing)}})
    {
        stage.SetProgress(1, 0);
        stage.Load("LevelScene");
    }

    EssentialObject& Essential() { return *stage.Active().FindObjectOfType<EssentialObject>(); }
    Vec3 Position() { return Essential().GetTransform().Position(); }
    // Where the route's point on a tile stands in the world, at the essential's height.
    Vec3 PointOn(int c, int r)
    {
        const Vec3 start = startPosition;
        return {start.x + static_cast<float>(c - 1), start.y, start.z - static_cast<float>(r - 4)};
    }
    void Start()
    {
        startPosition = Position();
        stage.Press("Start");
    }
    // The frame (counted from now) in which the essential first stands on `point`; -1: never
    // within `limit` frames.
    int FramesUntilAt(const Vec3& point, int limit)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            stage.Frames(1);
            if (Vec3::Distance(Position(), point) < 1e-3f) return frame;
        }
        return -1;
    }

    StageFixture stage;
    Vec3 startPosition;
};

struct TimingCase {
    std::string Properties;
    float Speed, StartDelay, PointDelay;
};
std::ostream& operator<<(std::ostream& out, const TimingCase& c)
{
    return out << "speed " << c.Speed << ", start delay " << c.StartDelay << ", point delay " << c.PointDelay;
}

class TravelTest : public RouteTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    TravelTest() : RouteTest(GetParam().Properties) {}
};

} // namespace

TEST_P(TravelTest, EachPointIsReachedAtTheTimeTheSpeedGives)
{
    const TimingCase c = GetParam();
    Start();
    // Legs of four units each: the first point after the start delay and one leg, the
    // second after a point delay and another leg.
    const float leg = 4.0f / c.Speed;
    const int first = static_cast<int>((c.StartDelay + leg) * FPS);
    const int second = static_cast<int>((c.PointDelay + leg) * FPS);
    EXPECT_NEAR(FramesUntilAt(PointOn(5, 4), 2 * first + FPS), first, 2);
    EXPECT_NEAR(FramesUntilAt(PointOn(5, 0), 2 * second + FPS), second, 2);
}

// The first row has no timing on its marker: the route's own speed of 2 and pauses of 1 s.
INSTANTIATE_TEST_SUITE_P(Speeds, TravelTest,
                         ::testing::Values(TimingCase{"", 2.0f, 1.0f, 1.0f},
                                           TimingCase{FloatProperty("speed", 4.0f), 4.0f, 1.0f, 1.0f},
                                           TimingCase{FloatProperty("speed", 1.25f) + ", " + FloatProperty("startDelay", 0.5f) +
                                                          ", " + FloatProperty("pointDelay", 2.0f),
                                                      1.25f, 0.5f, 2.0f}));

namespace {

// The frame (from the start control) at which the waves end, or -1 for none.
class WavesEndTest : public RouteTest, public ::testing::WithParamInterface<int> {
protected:
    // A tower on the route's second leg, at tile (5, 2), as one a player put in the way.
    TowerBase& TowerInTheWay()
    {
        GameObject& t = stage.Active().CreateObject("Tower");
        t.SetActive(false);
        t.SetLayer(Layers::NameToLayer("Tower"));
        t.GetTransform().SetPosition(PointOn(5, 2));
        t.AddComponent<BoxCollider>();
        auto& tower = *t.AddComponent<TowerBase>();
        testing_support::SetField(tower, "_durability", 10.0f);
        testing_support::SetField(tower, "_noDegradeHealth", true);
        t.SetActive(true);
        return tower;
    }
};

} // namespace

TEST_P(WavesEndTest, TheEssentialsStopWhereTheyAreWhenTheWavesEnd)
{
    const int wavesEnd = GetParam();
    Start();
    const Ref<TowerBase> tower(&TowerInTheWay());
    if (wavesEnd < 0) {
        // Without a win the route goes on, and the tower in its way is crushed.
        stage.Frames(8 * FPS);
        EXPECT_LT(Vec3::Distance(Position(), PointOn(5, 0)), 1e-3f);
        EXPECT_TRUE(!tower || tower->IsDestroying());
        return;
    }
    stage.Frames(wavesEnd);
    stage.Stage().MobDestroyed(nullptr, stage.Stage().Creators().at(0).Get());
    const Vec3 stopped = Position();
    stage.Frames(8 * FPS);
    EXPECT_EQ(Position(), stopped) << "no leg goes on after the win";
    EXPECT_FALSE(Essential().Trigger()->Enabled());
    ASSERT_TRUE(tower);
    EXPECT_FALSE(tower->IsDestroying()) << "no tower is crushed after a win";
}

// Won during the start delay, on the first leg, in the pause at its end and on the second
// leg short of the tower; last, no win at all.
INSTANTIATE_TEST_SUITE_P(Moments, WavesEndTest, ::testing::Values(30, 90, 200, 250, -1));
