/*
 * Checks what towers share whatever their kind: upgraded damage and durability, wear over the life
 * time, the status panel, and the search for mobs in range; a last test follows a lightning line
 * through its flight. The tower tests use DummyTower on a TowerFixture, which hands towers over
 * switched off, so stored values and fields go in before Wake and physics steps then drive the
 * tower. Expected numbers rest on a step of 0.02 s, so 50 steps make a second.
 */
#include "engine/scene/SceneManager.h"
#include "game/world/DummyTower.h"
#include "game/world/TeslaLine.h"
#include "game/world/TowerBase.h"
#include "tests/game/world/TowerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::TowerFixture;

TEST(TowerCoreTest, UpgradeScalesDamageAndDurabilityAndWearUsesItUpOverTheLifeTime)
{
    TowerFixture f;
    // The fixture gives its towers the specific key "Test", which ends this stored name. It is
    // stored before the tower wakes; damage then becomes 4 x 1.5 = 6 and durability 100 x 1.5 =
    // 150.
    f.Store().SetFloat("TowerParamsMultiplierTest", 1.5f);
    auto& tower = f.Wake(f.Tower<DummyTower>({0, 1, 0}, 4.0f, 2.0f, 0.3f, 100.0f, 50.0f));
    int destroyed = 0;
    tower.OnObjectDestroyed.Add([&](WorldObject*, GroundObject*) { ++destroyed; });
    f.Steps(1);
    EXPECT_FLOAT_EQ(tower.Damage(), 6.0f);
    EXPECT_FLOAT_EQ(tower.DeltaHealth(), 3.0f) << "150 durability over 50 seconds";
    EXPECT_NEAR(tower.Durability(), 150.0f - 3.0f * 0.02f, 1e-3f);

    // A paused game freezes the wear.
    GameConfig::SetPause(true);
    // Two seconds that would cost 6 durability if the pause did not hold.
    f.Steps(100);
    EXPECT_NEAR(tower.Durability(), 150.0f - 3.0f * 0.02f, 1e-3f);
    GameConfig::SetPause(false);

    // With the first step this makes 2490 unpaused steps, or 49.8 s: 150 - 3 x 49.8 leaves 0.6.
    f.Steps(2500 - 1 - 10); // 49.8 s of unpaused play
    EXPECT_EQ(destroyed, 0);
    EXPECT_NEAR(tower.Durability(), 0.6f, 0.05f);
    // Ends five steps past the 2500 of a full life, which leaves room for rounding; the count of 1
    // also shows that the event is not raised again in the steps after the end.
    f.Steps(15);
    EXPECT_EQ(destroyed, 1) << "worn out after 50 seconds";
}

TEST(TowerCoreTest, WithoutAStoredUpgradeTheMultiplierIsOne)
{
    TowerFixture f;
    auto& tower = f.Wake(f.Tower<DummyTower>({0, 1, 0}, 4.0f, 2.0f, 0.3f, 80.0f, 40.0f));
    f.Steps(1);
    EXPECT_FLOAT_EQ(tower.Damage(), 4.0f);
    EXPECT_FLOAT_EQ(tower.DeltaHealth(), 2.0f);
}

TEST(TowerCoreTest, ATowerThatDoesNotDegradeShowsItsBarOnlyAfterAHit)
{
    TowerFixture f;
    auto& tower = f.Tower<DummyTower>({0, 1, 0});
    testing_support::SetField(tower, "_noDegradeHealth", true);
    GameObject& panel = f.rt.Scene().CreateObject("Panel", &tower.GetTransform());
    panel.SetActive(false);
    testing_support::SetField(*tower.GetComponent<TowerHealthHandler>(), "_statusPanel", &panel);
    f.Wake(tower);
    // Four seconds, in which ordinary wear of 100 over 1000 s would take 0.4, enough to fail the
    // exact comparison below.
    f.Steps(200);
    EXPECT_FLOAT_EQ(tower.Durability(), 100.0f);
    EXPECT_FALSE(panel.ActiveSelf());
    tower.GetComponent<TowerHealthHandler>()->DoDamage(10.0f, false);
    EXPECT_FLOAT_EQ(tower.Durability(), 90.0f);
    EXPECT_TRUE(panel.ActiveSelf());
}

TEST(TowerCoreTest, ClosestMobCountsTheHeightAndTheFirstListedWinsATie)
{
    struct Case {
        const char* name;
        std::vector<Vec3> mobs; // made in this order
        int closest;            // index into mobs, -1 for none
    };
    // The tower stands at (0, 1, 0) with a range of 2. In "height counts" the first mob is only
    // 1.0 away on the ground but 1.5 higher, so its distance is the root of 1 + 2.25, about 1.8,
    // and the mob at 1.2 wins.
    const Case cases[] = {
        {"none in range", {{5, 1, 0}}, -1},
        {"the nearer", {{1.5f, 1, 0}, {0, 1, 1.0f}}, 1},
        {"height counts", {{1.0f, 2.5f, 0}, {0, 1, 1.2f}}, 1},
        {"a tie goes to the first", {{1, 1, 0}, {-1, 1, 0}, {0, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so mobs of the case before cannot be found.
        TowerFixture f;
        auto& tower = f.Wake(f.Tower<DummyTower>({0, 1, 0}, 1.0f, 2.0f));
        std::vector<MobHealthHandler*> mobs;
        for (const Vec3& at : c.mobs) mobs.push_back(&f.Mob(at));
        f.Steps(1);
        EXPECT_EQ(tower.GetClosestMob(), c.closest < 0 ? nullptr : mobs[static_cast<size_t>(c.closest)]);
    }
}

TEST(TowerCoreTest, MobsAroundAreNoneWithoutMobsAndAtMostFortyInQueryOrder)
{
    TowerFixture f;
    auto& tower = f.Wake(f.Tower<DummyTower>({0, 1, 0}, 1.0f, 3.0f));
    f.Mob({10, 1, 0}); // out of range
    f.Steps(1);
    EXPECT_TRUE(tower.GetMobsAround().empty());

    std::vector<MobHealthHandler*> made;
    // The last mob is at x = 2.2, about 2.26 from the tower and well inside the range of 3, so all
    // 45 qualify and only the limit can cut them to 40.
    for (int i = 0; i < 45; ++i) made.push_back(&f.Mob({0.05f * static_cast<float>(i), 1, 0.5f}));
    f.Steps(1);
    const auto around = tower.GetMobsAround();
    ASSERT_EQ(around.size(), 40u);
    for (size_t i = 0; i < around.size(); ++i) EXPECT_EQ(around[i], made[i]) << i;
}

TEST(TowerCoreTest, TeslaLineGrowsToItsEndThenGoesBackToItsPoolOrAway)
{
    TowerFixture f;
    TeslaPool& pool = f.Lines(1);
    f.Steps(1);
    TeslaLine* pooled = pool.Pop();
    ASSERT_NE(pooled, nullptr);
    // False sends the line back to its pool at the end of its flight; the copy further down passes
    // true and destroys itself instead.
    pooled->Initialize({0, 1, 0}, {4, 1, 0}, false);
    auto& renderer = *pooled->GetComponent<LineRenderer>();
    ASSERT_EQ(renderer.Positions.size(), static_cast<size_t>(TeslaLine::KINKS + 2));
    EXPECT_EQ(renderer.Positions[0], Vec3(0, 1, 0));
    f.rt.Frames(3);
    EXPECT_GT(renderer.Positions.back().x, 0.5f) << "the far end flies out";
    EXPECT_LT(renderer.Positions.back().x, 4.0f);
    EXPECT_EQ(renderer.Positions[0], Vec3(0, 1, 0)) << "the start stays";
    // A bolt, not a rod: the kinks between the ends stray off the straight line, within the
    // jag, and go on from the start toward the end in order; they are thrown anew each frame.
    const float reach = renderer.Positions.back().x;
    // Copied, not referenced, because the next frame rewrites the positions and the two sets are
    // compared below.
    const std::vector<Vec3> before = renderer.Positions;
    float stray = 0.0f;
    for (size_t i = 1; i + 1 < before.size(); ++i) {
        // Subtracts the point of the straight line at the same x, which leaves only the sideways
        // parts y and z.
        const Vec3 off = before[i] - Vec3(before[i].x, 1, 0);
        stray = std::max(stray, off.Magnitude());
        EXPECT_LE(std::fabs(off.y), TeslaLine::JAG * reach + 1e-4f) << i;
        EXPECT_LE(std::fabs(off.z), TeslaLine::JAG * reach + 1e-4f) << i;
        EXPECT_GT(before[i].x, before[i - 1].x) << i;
    }
    EXPECT_GT(stray, 0.01f * reach);
    f.rt.Frames(1);
    EXPECT_NE(renderer.Positions[TeslaLine::KINKS / 2 + 1], before[TeslaLine::KINKS / 2 + 1]) << "it crackles";
    f.rt.Frames(60);
    EXPECT_EQ(pool.Available(), 1u) << "back in its pool";
    EXPECT_FALSE(pooled->GetGameObject().ActiveSelf());

    TeslaLine& copy = Instantiate(*pooled);
    // The copy is taken from a line that lies switched off in its pool, so it has to be switched
    // on before it can fly.
    copy.GetGameObject().SetActive(true);
    Ref<GameObject> copied(&copy.GetGameObject());
    copy.Initialize({0, 1, 0}, {2, 1, 0}, true);
    f.rt.Frames(60);
    EXPECT_FALSE(copied) << "a copied line destroys itself";
    EXPECT_EQ(pool.Available(), 1u);
}
