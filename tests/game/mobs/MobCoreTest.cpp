#include "game/mobs/CloseCombatMob.h"
#include "engine/core/Time.h"
#include "game/services/GameConfig.h"
#include "game/mobs/MobBase.h"
#include "game/util/MobDeathsPool.h"
#include "tests/support/MobFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

const std::vector<std::string> LANE = {
    "..................",
    "..................",
    "..................",
};

// A mob kind that only walks, so the core can be watched on its own. It notes the game time
// of each timed re-plan (the re-plan starts the timer again) and can be engaged by hand.
class Walker final : public MobBase {
    TW_COMPONENT(Walker)
public:
    std::vector<double> RePlans;
    int Steps = 0;
    void Engage(Transform* target) { _targetAnnoyance = target; }

protected:
    void UpdateBehaviour(float) override
    {
        ++Steps;
        const float before = _pathFindingTimer;
        MoveOnPath();
        if (_pathFindingTimer > before) RePlans.push_back(Time::FrameTime());
    }
};
TW_REGISTER_COMPONENT(Walker)

float Yaw(const Transform& t) { return t.Rotation().EulerAngles().y; }

} // namespace

TEST(MobCoreTest, SpeedIsAFifthOfTheTemplateValueTimesTheMultiplier)
{
    testing_support::MobFixture f(LANE);
    f.Essential(18, 2);
    f.Start();
    Walker& mob = f.Mob<Walker>(2, 2, 10.0f);
    f.rt.Frames(2);
    EXPECT_FLOAT_EQ(mob.Speed(), 2.0f);
    // Each leg snaps onto its cell from up to 0.1 away, so the walk gains a little per cell.
    const float x0 = mob.GetTransform().Position().x;
    f.rt.Frames(60);
    const float fast = mob.GetTransform().Position().x - x0;
    EXPECT_GE(fast, 2.0f);
    EXPECT_LE(fast, 2.0f + 2 * 0.15f);
    mob.SetSpeedMultiplier(0.5f);
    EXPECT_FLOAT_EQ(mob.Speed(), 1.0f);
    // The new speed applies from the next leg on.
    f.rt.Frames(60);
    const float x1 = mob.GetTransform().Position().x;
    f.rt.Frames(60);
    const float slow = mob.GetTransform().Position().x - x1;
    EXPECT_GE(slow, 1.0f);
    EXPECT_LE(slow, 1.0f + 0.15f);
}

TEST(MobCoreTest, WalksOneCellAtATimeAndHoldsOneBusyCell)
{
    testing_support::MobFixture f(LANE);
    f.Essential(18, 2);
    f.Start();
    Walker& mob = f.Mob<Walker>(2, 2);
    f.rt.Frames(3);
    EXPECT_EQ(f.BusyCells(), 0) << "the first cell is counted, not marked";
    for (int i = 0; i < 200; ++i) {
        f.rt.Frames(1);
        if (f.BusyCells() > 0) break;
    }
    EXPECT_EQ(f.BusyCells(), 1);
    for (int i = 0; i < 240; ++i) {
        f.rt.Frames(1);
        ASSERT_EQ(f.BusyCells(), 1) << "frame " << i;
    }
    EXPECT_GT(mob.GetTransform().Position().x, 6.0f);
    EXPECT_NEAR(mob.GetTransform().Position().z, 2.0f, 0.01f) << "straight along the lane";
    EXPECT_NEAR(mob.GetTransform().Position().y, f.Stand(2, 2).y, 1e-4f) << "0.7 above the cells' centres";
}

TEST(MobCoreTest, RePlansEveryHalfSecondWhileNotEngagedAndNeverInAPause)
{
    testing_support::MobFixture f(LANE);
    f.Essential(18, 2);
    f.Start();
    Walker& mob = f.Mob<Walker>(2, 2);
    f.rt.Frames(60 * 2);
    ASSERT_GE(mob.RePlans.size(), 3u);
    for (size_t i = 1; i < mob.RePlans.size(); ++i) EXPECT_NEAR(mob.RePlans[i] - mob.RePlans[i - 1], 0.5, 0.021);

    mob.Engage(&f.Player->GetTransform());
    const size_t engaged = mob.RePlans.size();
    f.rt.Frames(60);
    EXPECT_EQ(mob.RePlans.size(), engaged) << "an engaged mob does not re-plan";

    mob.Engage(nullptr);
    GameConfig::SetPause(true);
    const int steps = mob.Steps;
    const Vec3 at = mob.GetTransform().Position();
    f.rt.Frames(60);
    GameConfig::SetPause(false);
    EXPECT_EQ(mob.Steps, steps) << "a paused mob's behaviour does not run";
    EXPECT_EQ(mob.RePlans.size(), engaged);
    EXPECT_LT(Vec3::Distance(mob.GetTransform().Position(), at), 0.05f) << "at most the move under way ends";
}

TEST(MobCoreTest, TurnsTowardsItsWayByAFractionPerStepAboveAThreshold)
{
    testing_support::MobFixture f(LANE);
    f.Start();
    Walker& mob = f.Mob<Walker>(9, 2); // no target anywhere: it stands
    Transform& t = mob.GetTransform();
    f.rt.Frames(2, 0.02f);
    ASSERT_NEAR(Yaw(t), 0.0f, 1e-3f);
    // Moved 0.02 in a step: below the 0.025 that counts as a way to face.
    t.SetPosition(t.Position() + Vec3{0.02f, 0, 0});
    f.rt.Frames(1, 0.02f);
    EXPECT_NEAR(Yaw(t), 0.0f, 1e-3f);
    // Moved 0.05: it turns from facing +z toward +x by the blend 0.02 * 4 of the way.
    t.SetPosition(t.Position() + Vec3{0.05f, 0, 0});
    f.rt.Frames(1, 0.02f);
    const Quat expected = Quat::Lerp(Quat::Identity(), Quat::LookRotation({1, 0, 0}, Vec3::Up()), 0.08f);
    EXPECT_NEAR(Yaw(t), expected.EulerAngles().y, 0.05f);
    EXPECT_GT(Yaw(t), 5.0f);
    // Engaged, it faces its target, whether or not it moves.
    Transform& target = f.rt.Scene().CreateObject("Target").GetTransform();
    target.SetPosition(t.Position() + Vec3{-3, 0, 0});
    mob.Engage(&target);
    f.rt.Frames(150, 0.02f);
    EXPECT_NEAR(Yaw(t), 270.0f, 0.5f);
}

TEST(MobCoreTest, AnEngagedMobStopsAtTheCellItWasWalkingTo)
{
    testing_support::MobFixture f(LANE);
    f.Essential(18, 2);
    f.Start();
    Walker& mob = f.Mob<Walker>(2, 2);
    // Under way to the next cell, then engaged: the arrival does not walk on.
    for (int i = 0; i < 200 && mob.GetTransform().Position().x < 3.3f; ++i) f.rt.Frames(1);
    mob.Engage(&f.Player->GetTransform());
    f.rt.Frames(120);
    EXPECT_NEAR(mob.GetTransform().Position().x, 4.0f, 1e-3f);
}

TEST(MobCoreTest, NextToItsTargetOnlyTheArrivalWalksIntoTheTargetCell)
{
    testing_support::MobFixture f(LANE);
    // A tall target: from the next cell it is too far for the short-distance rule, so the
    // search gives a one-cell path.
    f.Essential(5, 2).GetTransform().SetPosition(f.Cell(5, 2) + Vec3{0.0f, 2.5f, 0.0f});
    f.Start();
    // One cell from the essential: a timed re-plan finds a one-cell path and stays put.
    Walker& near = f.Mob<Walker>(4, 2);
    f.rt.Frames(60);
    EXPECT_NEAR(near.GetTransform().Position().x, 4.0f, 1e-3f);
    // From two cells away the mob walks to the next cell and, on arrival, into the target's.
    Walker& far = f.Mob<Walker>(3, 1);
    f.rt.Frames(180);
    EXPECT_NEAR(far.GetTransform().Position().x, 5.0f, 1e-3f);
}

TEST(MobCoreTest, APlayerAgainstTheEdgeDoesNotLeadAWalkerIntoTheRim)
{
    // An obstacle beside the rim cell the player's position rounds to: from that rim cell the
    // only way back is the cell the mob came from, which its own checker keeps busy.
    testing_support::MobFixture f({"............", "............", "....#......."}, 3.0f);
    f.Essential(10, 3);
    f.Player->SetPosition(f.Cell(4, 1));
    f.Start();
    Walker& mob = f.Mob<Walker>(2, 1);
    f.rt.Frames(120);
    ASSERT_NEAR(mob.GetTransform().Position().x, 4.0f, 1e-3f) << "on the player's cell";
    // Pressed into the corner of the obstacle and the board's edge: its cell is the rim's.
    f.Player->SetPosition(f.Cell(4, 1) + Vec3{0.6f, 0.0f, -0.55f});
    int inTheWall = 0;
    for (int i = 0; i < 120; ++i) {
        f.rt.Frames(1);
        inTheWall += f.Grid->Map->GetGroundFromPosition(mob.GetTransform().Position())->ContainsType(MobType::WALKING) ? 0 : 1;
    }
    EXPECT_EQ(inTheWall, 0) << "frames in a cell a walker may not enter";
    f.Player->SetPosition({500, 0, 500});
    f.rt.Frames(60 * 6);
    EXPECT_LT(Vec3::Distance(mob.GetTransform().Position(), f.Stand(10, 3)), 1e-3f) << "the mob goes on to the essential";
}

TEST(MobCoreTest, ExactHitKillsOnceAndTheDeadMobStopsWhereItIs)
{
    testing_support::MobFixture f(LANE);
    f.Essential(18, 2);
    f.Start();
    Walker& mob = f.Mob<Walker>(2, 2, 10.0f, 10.0f);
    int deaths = 0;
    mob.OnMobDestroyed.Add([&](MobBase*) { ++deaths; });
    f.rt.Frames(20);
    const Vec3 at = mob.GetTransform().Position();
    ASSERT_GT(at.x, 2.05f) << "under way";
    auto& health = *mob.GetComponent<MobHealthHandler>();
    health.DoDamage(4.0f, false);
    health.DoDamage(6.0f, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(mob.IsDestroyed());
    health.DoDamage(5.0f, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(mob.Health(), 0.0f);
    EXPECT_FALSE(mob.GetComponent<CapsuleCollider>()->Enabled());
    EXPECT_TRUE(mob.GetComponent<Animator>()->GetTrigger("Death"));
    EXPECT_EQ(mob.GetGameObject().Layer(), 0) << "off the mob layers";
    f.rt.Frames(5);
    EXPECT_EQ(mob.GetTransform().Position(), at);
    Ref<GameObject> object(&mob.GetGameObject());
    f.rt.Frames(150);
    EXPECT_TRUE(object) << "the shrink to 0.8 at rate 1 takes about three seconds";
    EXPECT_EQ(f.DeathEffects->Available(), 2u);
    f.rt.Frames(60);
    EXPECT_FALSE(object) << "gone once it has shrunk";
    EXPECT_EQ(f.BusyCells(), 0) << "its cell is free again";
    ASSERT_EQ(f.DeathEffects->Available(), 1u) << "one death effect";
    std::vector<PoolParticle*> effects;
    f.DeathEffects->GetGameObject().GetComponentsInChildren(effects);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetTransform().Position(), at) << "where the mob was";
}

TEST(MobCoreTest, TargetQueryUsesTheFirstOfAtMostFifteen)
{
    testing_support::MobFixture f(LANE);
    f.Start();
    Walker& mob = f.Mob<Walker>(9, 2, 10.0f, 10.0f, 2.0f);
    std::vector<testing_support::DamageSink*> targets;
    for (int i = 0; i < 20; ++i) targets.push_back(&f.Target(f.Stand(9, 2) + Vec3{0.05f * static_cast<float>(i), 0, 0}));
    f.rt.Frames(1);
    EXPECT_EQ(mob.GetAnnoyance(), targets.front());
}
