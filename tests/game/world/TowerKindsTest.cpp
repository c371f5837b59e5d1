/*
 * Runs the tower kinds one by one against standing mobs and checks when they strike, whom they
 * reach and what else they do to a mob, such as slowing or stunning it. A test builds its tower
 * switched off, wires the animator, head or hit box that kind needs, wakes it, and then advances
 * time. Steps runs physics steps, on which cool-downs are counted; plain frames are added where a
 * turn has to finish, since the axe and the crossbow strike only after turning. The last two tests
 * load the shipped templates and check that their numbers fit together.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/world/AxeTower.h"
#include "game/world/CrossbowArrow.h"
#include "game/world/CrossbowTower.h"
#include "game/world/DummyTower.h"
#include "game/world/SawTower.h"
#include "game/world/SpikeTower.h"
#include "game/world/SwampTower.h"
#include "game/world/TeslaTower.h"
#include "game/world/TrapTower.h"
#include "game/world/TurningTower.h"
#include "tests/game/world/TowerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::PhysicsStep;
using testing_support::SetField;
using testing_support::TowerFixture;

namespace {

// Holds only for mobs made with the fixture's default health of 100; with another starting health
// the result would be off by the difference.
float Lost(const MobHealthHandler& mob) { return 100.0f - mob.GetComponent<MobBase>()->Health(); }

// To be called before Wake, as the callers do, so the tower already has its animator when it
// starts.
Animator& GiveAnimator(TowerBase& tower)
{
    auto* animator = tower.GetGameObject().AddComponent<Animator>();
    SetField(tower, "_animator", animator);
    return *animator;
}

} // namespace

TEST(TowerKindsTest, SawStrikesOnTheFourthStepOfHalfASecondCycleThenEveryFourth)
{
    TowerFixture f;
    // 0.125 has an exact binary form, so four steps add up to exactly 0.5 and rounding cannot move
    // a strike to the next step.
    PhysicsStep step(0.125f);
    MobHealthHandler& mob = f.Mob({1, 1, 0});
    f.Wake(f.Tower<SawTower>({0, 1, 0}, 2.0f, 2.0f, 0.5f));
    std::vector<int> strikes;
    for (int s = 1; s <= 12; ++s) { // the first frame starts the tower, then runs step 1
        const float before = Lost(mob);
        f.Steps(1);
        if (Lost(mob) > before) strikes.push_back(s);
    }
    EXPECT_EQ(strikes, (std::vector<int>{4, 8, 12}));
}

TEST(TowerKindsTest, SpikeFiresEveryCycleWithOrWithoutMobsAndHitsAllInRange)
{
    TowerFixture f;
    auto& spike = f.Tower<SpikeTower>({0, 1, 0}, 3.0f, 1.5f, 0.1f);
    Animator& animator = GiveAnimator(spike);
    f.Wake(spike);
    int fired = 0;
    for (int i = 0; i < 25; ++i) { // 0.5 s: five cycles of 0.1 s
        f.Steps(1);
        if (animator.GetTrigger("Fire")) ++fired;
        // Cleared by hand after the check, so one firing cannot be counted on two steps.
        animator.ResetTrigger("Fire");
    }
    EXPECT_EQ(fired, 5);
    MobHealthHandler& a = f.Mob({1, 1, 0});
    MobHealthHandler& b = f.Mob({-1, 1, 0});
    // Five steps of 0.02 s are one cycle, so one hit of 3 is due; a second would show as 6. The
    // mobs come only now, so the five firings above happened with nobody in range.
    f.Steps(5);
    EXPECT_FLOAT_EQ(Lost(a), 3.0f);
    EXPECT_FLOAT_EQ(Lost(b), 3.0f);
}

TEST(TowerKindsTest, SwampSlowsEveryMobInRangeAndNeverDamages)
{
    TowerFixture f;
    MobHealthHandler& near = f.Mob({1, 1, 0});
    MobHealthHandler& far = f.Mob({5, 1, 0});
    // The damage is set high so that even one hit would show plainly in the mob's health.
    auto& swamp = f.Tower<SwampTower>({0, 1, 0}, 50.0f, 2.0f, 0.1f);
    SetField(swamp, "_multiplier", 0.4f);
    SetField(swamp, "_effectTime", 2.0f);
    f.Wake(swamp);
    // 0.12 s, just over one cycle of 0.1 s, while the effect lasts 2 s and is therefore still on
    // when the speed is read.
    f.Steps(6);
    EXPECT_FLOAT_EQ(near.GetComponent<MobBase>()->SpeedMultiplier(), 0.4f);
    EXPECT_FLOAT_EQ(far.GetComponent<MobBase>()->SpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(Lost(near), 0.0f) << "its damage is never dealt";
}

TEST(TowerKindsTest, TeslaZapsEveryMobWithALineAndStillHitsWhenThePoolIsEmpty)
{
    TowerFixture f;
    // One line for three mobs, so the pool runs out within the first volley.
    TeslaPool& pool = f.Lines(1);
    MobHealthHandler& a = f.Mob({1, 1, 0});
    MobHealthHandler& b = f.Mob({0, 1, 1});
    MobHealthHandler& c = f.Mob({-1, 1, 0});
    f.Wake(f.Tower<TeslaTower>({0, 1, 0}, 4.0f, 2.0f, 0.1f));
    f.Steps(5);
    EXPECT_FLOAT_EQ(Lost(a), 4.0f);
    EXPECT_FLOAT_EQ(Lost(b), 4.0f) << "no line left for the other mobs, but they are hit";
    EXPECT_FLOAT_EQ(Lost(c), 4.0f);
    EXPECT_EQ(pool.Available(), 0u) << "the one line is flying";
}

TEST(TowerKindsTest, TrapSpringsAtOnceAndOpensOnlyOnceItsTimerIsBelowZero)
{
    TowerFixture f;
    PhysicsStep step(0.125f);
    auto& trap = f.Tower<TrapTower>({0, 1, 0}, 8.0f, 1.0f, 0.5f);
    SetField(trap, "_effectTime", 1.0f);
    Animator& animator = GiveAnimator(trap);
    f.Wake(trap);
    f.rt.Frames(1);
    EXPECT_FALSE(trap.Reloading()) << "armed from the start, nothing to catch";
    MobHealthHandler& mob = f.Mob({0.5f, 1, 0});
    // One step is enough, since the trap is armed from the start and does not wait out a cool-down
    // first.
    f.Steps(1);
    EXPECT_TRUE(trap.Reloading());
    EXPECT_TRUE(animator.GetBool("Trap"));
    EXPECT_FLOAT_EQ(Lost(mob), 8.0f);
    EXPECT_FLOAT_EQ(mob.GetComponent<MobBase>()->SpeedMultiplier(), 0.0f) << "stunned";
    f.Steps(4); // 0.5 - 4 x 0.125: exactly 0, still shut
    EXPECT_EQ(trap.Timer(), 0.0f);
    EXPECT_TRUE(trap.Reloading());
    // The timer falls to -0.125 and the trap opens, but this step deals no damage; the mob, still
    // in range, is caught on the step after, for 8 + 8 = 16 in all.
    f.Steps(1);
    EXPECT_FALSE(trap.Reloading());
    EXPECT_FALSE(animator.GetBool("Trap"));
    EXPECT_FLOAT_EQ(Lost(mob), 8.0f) << "re-armed, it catches again only on the next step";
    f.Steps(1);
    EXPECT_FLOAT_EQ(Lost(mob), 16.0f);
}

TEST(TowerKindsTest, AxeTurnsThenStrikesEveryMobInItsBoxAndNoneOutside)
{
    TowerFixture f;
    auto& axe = f.Tower<AxeTower>({0, 1, 0}, 6.0f, 1.5f, 1.0f);
    GameObject& head = f.rt.Scene().CreateObject("Head", &axe.GetTransform());
    GameObject& box = f.rt.Scene().CreateObject("HitBox", &head.GetTransform());
    box.GetTransform().SetLocalPosition({0, 0, 1.5f});
    // Twice as long as wide and centred 1.5 ahead of the head, the box covers 0.5 to 2.5 along the
    // direction faced. After the turn the mob at 2.3 is in it, while the one at 3.0 with radius
    // 0.3 begins at 2.7 and is missed.
    box.GetTransform().SetLocalScale({1, 1, 2});
    SetField(axe, "_rotationBody", &head.GetTransform());
    SetField(axe, "_additionalTrigger", &box.GetTransform());
    // Long enough for the stun to be still on when it is checked after the turn.
    SetField(axe, "_effectTime", 5.0f);
    Animator& animator = GiveAnimator(axe);
    f.Wake(axe);
    // The order of creation matters: this mob and the one behind are both 1.2 away, and a tie goes
    // to the first listed. Swapped, the axe would turn the other way.
    MobHealthHandler& target = f.Mob({1.2f, 1, 0});  // in range, picks the direction (+x)
    MobHealthHandler& beyond = f.Mob({2.3f, 1, 0});  // outside the range, inside the box
    MobHealthHandler& behind = f.Mob({-1.2f, 1, 0}); // in range, outside the box
    MobHealthHandler& past = f.Mob({3.0f, 1, 0});    // past the box's far end
    f.Steps(50);                                     // one cool-down
    EXPECT_FLOAT_EQ(Lost(target), 0.0f) << "still turning";
    f.rt.Frames(60);
    // Compared exactly, so the turn has to end on its goal and not merely near it.
    EXPECT_EQ(head.GetTransform().LocalEulerAngles().y, 90.0f) << "faces the mob";
    EXPECT_FLOAT_EQ(Lost(target), 6.0f);
    EXPECT_FLOAT_EQ(Lost(beyond), 6.0f);
    EXPECT_FLOAT_EQ(Lost(behind), 0.0f);
    EXPECT_FLOAT_EQ(Lost(past), 0.0f);
    EXPECT_FLOAT_EQ(beyond.GetComponent<MobBase>()->SpeedMultiplier(), 0.0f) << "stunned";
    EXPECT_TRUE(animator.GetTrigger("Fire"));
}

TEST(TowerKindsTest, DestroyedDuringItsTurnTheAxeNeverStrikes)
{
    TowerFixture f;
    auto& axe = f.Tower<AxeTower>({0, 1, 0}, 6.0f, 1.5f, 0.2f);
    GameObject& head = f.rt.Scene().CreateObject("Head", &axe.GetTransform());
    SetField(axe, "_rotationBody", &head.GetTransform());
    // With the tower itself as the hit box, the box reaches 0.5 out and the mob's body starts at
    // 0.6 - 0.3 = 0.3. A strike that still landed would therefore hurt the mob, which is what
    // gives the final check its meaning.
    SetField(axe, "_additionalTrigger", &axe.GetTransform());
    f.Wake(axe);
    MobHealthHandler& mob = f.Mob({0.6f, 1, 0});
    // 0.24 s, just past the cool-down of 0.2 s, so the attack has begun and the turn is not over
    // yet.
    f.Steps(12);
    // Without a turn under way the tower would not be destroyed in the middle of one, and an
    // unhurt mob would prove nothing.
    ASSERT_EQ(MovementSystem::instance->RotationTaskCount(), 1u) << "turning";
    Destroy(axe.GetGameObject());
    f.rt.Frames(60);
    EXPECT_EQ(MovementSystem::instance->RotationTaskCount(), 0u);
    EXPECT_FLOAT_EQ(Lost(mob), 0.0f);
}

TEST(TowerKindsTest, CrossbowLeavesAnArrowInItsTargetUnlessTheTargetIsGone)
{
    TowerFixture f;
    // The arrow template sleeps under a switched-off holder; its copies are awake.
    GameObject& holder = f.rt.Scene().CreateObject("Templates");
    holder.SetActive(false);
    GameObject& arrow = f.rt.Scene().CreateObject("ArrowPrefab", &holder.GetTransform());
    SetField(*arrow.AddComponent<CrossbowArrow>(), "_lifeTime", 0.5f);
    auto& bow = f.Tower<CrossbowTower>({0, 1, 0}, 5.0f, 3.0f, 1.0f);
    GameObject& head = f.rt.Scene().CreateObject("Head", &bow.GetTransform());
    GameObject& muzzle = f.rt.Scene().CreateObject("Muzzle", &head.GetTransform());
    // The tower is at height 1, so the muzzle is at 1.4. The arrow is expected at the mob's x and
    // z but at this height, not at the mob's centre.
    muzzle.GetTransform().SetLocalPosition({0, 0.4f, 0.3f});
    SetField(bow, "_rotationBody", &head.GetTransform());
    SetField(bow, "_firstPoint", &muzzle.GetTransform());
    SetField(bow, "_arrowPrefab", &arrow);
    f.Wake(bow);
    MobHealthHandler& mob = f.Mob({0, 1, 2});
    f.Steps(50);
    f.rt.Frames(30);
    EXPECT_FLOAT_EQ(Lost(mob), 5.0f);
    std::vector<CrossbowArrow*> arrows;
    FindObjectsOfType(arrows);
    ASSERT_EQ(arrows.size(), 1u);
    const Vec3 at = arrows[0]->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 2.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.4f, 1e-4f) << "at the height of the first point";
    EXPECT_NEAR(arrows[0]->GetTransform().Forward().z, -1.0f, 1e-4f) << "pointing back at the tower";
    f.rt.Frames(31);
    // Emptied before the new search so that the pointer to the arrow found earlier cannot be
    // counted.
    arrows.clear();
    FindObjectsOfType(arrows);
    EXPECT_TRUE(arrows.empty()) << "the arrow removes itself";

    // The next shot's target is gone before the turn ends: no arrow, no hit.
    for (int i = 0; i < 200 && MovementSystem::instance->RotationTaskCount() == 0; ++i) f.Steps(1);
    // The loop above ends when a turn starts or after 200 steps; this rules out the second, so the
    // target really vanishes in the middle of a turn.
    ASSERT_EQ(MovementSystem::instance->RotationTaskCount(), 1u);
    Destroy(mob.GetGameObject());
    f.rt.Frames(30);
    EXPECT_EQ(MovementSystem::instance->RotationTaskCount(), 0u) << "the turn is over";
    arrows.clear();
    FindObjectsOfType(arrows);
    EXPECT_TRUE(arrows.empty());
}

TEST(TowerKindsTest, DummyWearsAndTakesHitsButNeverAttacks)
{
    TowerFixture f;
    MobHealthHandler& mob = f.Mob({0.5f, 1, 0});
    // 100 durability over 10 s wears by 10 a second: 90 after the 50 steps, then 70 after the hit
    // of 20. The mob is in range for ten cool-downs, so an attack would have shown.
    auto& dummy = f.Wake(f.Tower<DummyTower>({0, 1, 0}, 9.0f, 2.0f, 0.1f, 100.0f, 10.0f));
    f.Steps(50);
    EXPECT_FLOAT_EQ(Lost(mob), 0.0f);
    EXPECT_NEAR(dummy.Durability(), 90.0f, 0.01f) << "one second of a ten-second life";
    dummy.GetComponent<TowerHealthHandler>()->DoDamage(20.0f, true);
    EXPECT_NEAR(dummy.Durability(), 70.0f, 0.01f);
}

TEST(TowerKindsTest, TheShippedAxeStrikesAMobAtTheEdgeOfItsRangeInEveryDirection)
{
    // A mob is in range while its collider touches the range's sphere: its centre may be
    // the range plus its radius away. The axe's hit box must reach that far.
    TowerFixture f;
    AssetDatabase& assets = f.rt.Runtime().Assets();
    float radius = 0.0f;
    for (const char* kind : {"Grunt", "Bat", "Archer", "Wasp", "Bomber"}) {
        const GameObject& mob = assets.LoadTemplate(std::string("templates/mobs/") + kind + ".json");
        // Keeps the widest body among the shipped mobs, because that one can be in range with its
        // centre farthest away.
        radius = std::max(radius, mob.GetComponent<CapsuleCollider>()->Radius());
    }
    ASSERT_GT(radius, 0.0f);
    const Vec3 at{0, 1, 0};
    for (const Vec3 direction : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-0.7071f, 0, 0.7071f}}) {
        SCOPED_TRACE(testing::Message() << "towards " << direction.x << ", " << direction.z);
        GameObject& tower = Instantiate(assets.LoadTemplate("templates/towers/Axe.json"), at, Quat::Identity());
        const auto& axe = *tower.GetComponent<AxeTower>();
        // A hundredth short of the farthest centre at which the body still touches the range, so
        // rounding cannot put the mob outside.
        const float reach = axe.AttackRange() + radius - 0.01f;
        MobHealthHandler& mob = f.Mob(at + direction * reach);
        // Replaces the fixture's radius of 0.3, since the distance above was worked out from the
        // shipped one.
        mob.GetComponent<SphereCollider>()->SetRadius(radius);
        // The cast drops a fraction of a step; the two extra steps make up for that and for the
        // step on which the attack starts.
        f.Steps(static_cast<int>(axe.CoolDown() / Time::FixedDeltaTime()) + 2);
        f.rt.Frames(60); // the turn
        EXPECT_GT(Lost(mob), 0.0f) << "struck " << reach << " away";
        // Both go before the next direction is tried: a mob left behind would be a second target
        // for the next axe, and an axe left behind could do the striking in its place.
        Destroy(tower);
        Destroy(mob.GetGameObject());
        f.rt.Frames(1);
    }
}

TEST(TowerKindsTest, EveryShippedTurningTowerCoolsDownLongerThanItsLongestTurn)
{
    // An attack that comes before the last one's turn has ended replaces that turn, whose
    // strike then never lands: a cool-down shorter than the turn never strikes at all.
    TowerFixture f;
    constexpr float FRAME = 1.0f / 60.0f; // the game's frame rate
    int turning = 0;
    // Walks the folder instead of a fixed list, so a turning tower added there later is checked
    // too.
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(TIDEWELL_ASSETS_DIR) / "templates/towers")) {
        const std::string path = "templates/towers/" + file.path().filename().string();
        // Turn speed and cool-down are read from the template itself; no tower is placed, and a
        // bare head does the turning.
        const auto* tower = f.rt.Runtime().Assets().LoadTemplate(path).GetComponent<TurningTower>();
        if (!tower) continue;
        SCOPED_TRACE(path);
        ++turning;
        // The longest turn: from rest to just short of a whole turn round the vertical axis.
        GameObject& head = f.rt.Scene().CreateObject("Head");
        bool turned = false;
        // A full 360 degrees would be the same pose as rest, so the goal stops just short of it.
        MovementSystem::instance->RotateToLocal(head.GetTransform(), {0.0f, 359.9f, 0.0f}, tower->TurnSpeed(),
                                                [&turned] { turned = true; });
        int frames = 0;
        // The limit of 600 frames, ten seconds, keeps a turn that never reports its end from
        // hanging the test; it would then be measured as ten seconds.
        while (!turned && frames < 600) {
            // The frame length is passed in, so the number of frames times FRAME is the time the
            // turn took, at most one frame too long.
            f.rt.Frames(1, FRAME);
            ++frames;
        }
        const float turn = static_cast<float>(frames) * FRAME;
        EXPECT_GT(turn, 0.3f) << "the default cool-down would never strike";
        EXPECT_GT(tower->CoolDown(), turn) << "a turn takes up to " << turn << " s";
        Destroy(head);
    }
    // Guards against a loop that found no turning towers and so checked nothing.
    EXPECT_GE(turning, 2) << "the axe and the crossbow";
}
