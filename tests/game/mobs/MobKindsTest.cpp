/*
 * Tests how the close-combat, kamikaze and ranged mobs attack, and how stuns, walls and empty
 * effect pools change that. The fixture puts a punch pool and an explosion pool of ten effects
 * each into the scene, and each test then starts the scene and adds its mobs and targets. Attacks
 * are seen from outside: damage arrives in the Hits of a DamageSink, effects lower a pool's
 * Available count, and animator flags show what is being played. Most waits are a cool-down, stun
 * or lifetime turned into frames of 1/60 s.
 */
#include "engine/core/MathUtil.h"
#include "game/services/GameConfig.h"
#include "game/mobs/CloseCombatMob.h"
#include "game/mobs/KamikazeMob.h"
#include "game/mobs/RangeCombatMob.h"
#include "game/util/ExplosionPool.h"
#include "game/util/PunchPool.h"
#include "tests/support/MobFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

const std::vector<std::string> FIELD = {
    "............",
    "............",
    "............",
    "............",
};

// SetUp only prepares the scene. Each test calls f.Start() itself, so it can add an essential
// building first.
class MobKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameObject& effect = f.rt.Scene().CreateObject("Spark");
        // Inactive, so that the prefab itself is never a playing spark.
        effect.SetActive(false);
        effect.AddComponent<PoolParticle>();
        GameObject& pools = f.rt.Scene().CreateObject("Pools");
        punch = pools.AddComponent<PunchPool>();
        // With ten in each pool, 9 available means that exactly one effect is out.
        SetField(*punch, "count", 10);
        SetField(*punch, "prefab", &effect);
        explosions = pools.AddComponent<ExplosionPool>();
        SetField(*explosions, "count", 10);
        SetField(*explosions, "prefab", effect.GetComponent<PoolParticle>());
    }
    // Takes out every effect and puts none back; Pop gives a null result once the pool is empty,
    // which ends each loop.
    void EmptyPools()
    {
        while (punch->Pop()) {}
        while (explosions->Pop()) {}
    }
    GameObject& BulletTemplate()
    {
        // A template lives in the store, where nothing runs.
        GameObject& b = f.rt.Runtime().Assets().TemplateStore().CreateObject("BulletTemplate");
        b.SetLayer(Layers::NameToLayer("Bullet"));
        auto* body = b.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        b.AddComponent<SphereCollider>()->SetRadius(0.1f);
        b.AddComponent<Bullet>();
        return b;
    }
    // Builds a ranged mob with health 10, damage 3 and a cool-down of one second, and gives it a
    // muzzle and a bullet template. The fields are set before the mob's first frame.
    RangeCombatMob& Ranged(int x, int y, float range)
    {
        auto& mob = f.Mob<RangeCombatMob>(x, y, 10.0f, 10.0f, range, 3.0f);
        GameObject& muzzle = f.rt.Scene().CreateObject("Muzzle", &mob.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.5f}); // in front, clear of its own body
        SetField(mob, "_bulletSpawnPoint", &muzzle.GetTransform());
        SetField(mob, "_bulletPrefab", BulletTemplate().GetComponent<Bullet>());
        SetField(mob, "_coolDown", 1.0f);
        return mob;
    }
    // Standing on the cell's ground and tall enough to meet the level line of sight from a
    // ranged mob's muzzle.
    testing_support::DamageSink& TallTarget(int x, int y)
    {
        testing_support::DamageSink& target = f.Target(f.Cell(x, y));
        target.GetComponent<BoxCollider>()->SetSize({1.0f, 1.6f, 1.0f});
        target.GetComponent<BoxCollider>()->SetCenter({0.0f, 0.8f, 0.0f});
        return target;
    }
    // Counts active root objects by name. Bullets keep their template's name, and the template
    // itself is in the store and not among the scene's roots.
    int Live(const char* name)
    {
        int n = 0;
        for (GameObject* root : f.rt.Scene().Roots()) n += root->Name() == name && root->ActiveSelf() ? 1 : 0;
        return n;
    }

    testing_support::MobFixture f{FIELD};
    PunchPool* punch = nullptr;
    ExplosionPool* explosions = nullptr;
};

} // namespace

TEST_F(MobKindsTest, CloseCombatHitsOncePerCoolDownAndKeepsWalking)
{
    f.Essential(12, 2);
    f.Start();
    auto& mob = f.Mob<CloseCombatMob>(2, 2, 10.0f, 10.0f, 1.2f, 2.0f);
    SetField(mob, "_coolDown", 1.0f);
    // A tower that travels along beside the mob, so it stays in range while the mob walks.
    testing_support::DamageSink& tower = f.Target(f.Stand(2, 3));
    // Moved before each frame, the tower stays 0.8 to the side, inside the range of 1.2. In 180
    // frames the mob can strike at about 0, 1 and 2 s, which makes three hits.
    for (int i = 0; i < 180; ++i) {
        const Vec3 p = mob.GetTransform().Position();
        tower.GetTransform().SetPosition(p + Vec3{0.0f, 0.0f, 0.8f});
        f.rt.Frames(1);
    }
    EXPECT_EQ(tower.Hits.size(), 3u) << "three seconds, one hit a second";
    EXPECT_EQ(tower.Hits.front(), 2.0f);
    EXPECT_GT(mob.GetTransform().Position().x, 6.0f) << "the path-following goes on";
    EXPECT_LT(punch->Available(), 10u) << "sparks at the target";
}

TEST_F(MobKindsTest, StunnedMobsGoThroughTheMotionsWithoutDamage)
{
    f.Start();
    auto& close = f.Mob<CloseCombatMob>(5, 3, 10.0f, 10.0f, 1.5f);
    // Little more than one frame long, so the three frames after the stun are enough for an
    // attack.
    SetField(close, "_coolDown", 0.02f);
    auto& kamikaze = f.Mob<KamikazeMob>(4, 2, 10.0f, 10.0f, 1.5f);
    // Lets the mobs start before they are stunned. The target is added only after the stun, so no
    // attack can land before it.
    f.rt.Frames(1);
    close.GetComponent<StunEffect>()->AddStun(5.0f);
    kamikaze.GetComponent<StunEffect>()->AddStun(5.0f);
    testing_support::DamageSink& target = f.Target(f.Stand(5, 2));
    f.rt.Frames(3);
    EXPECT_TRUE(target.Hits.empty());
    EXPECT_TRUE(close.GetComponent<Animator>()->GetTrigger("Throw")) << "the attack is still played";
    EXPECT_TRUE(kamikaze.IsDestroyed()) << "it blows itself up all the same";
    EXPECT_EQ(explosions->Available(), 9u);
}

TEST_F(MobKindsTest, KamikazeHitsOnceAndExplodesOnceHoweverItDies)
{
    f.Start();
    testing_support::DamageSink& target = f.Target(f.Stand(6, 2));
    auto& bomber = f.Mob<KamikazeMob>(5, 2, 10.0f, 10.0f, 1.2f, 4.0f);
    f.rt.Frames(2);
    // Comparing the whole list checks both the damage and that there was no second hit.
    EXPECT_EQ(target.Hits, (std::vector<float>{4.0f}));
    EXPECT_TRUE(bomber.IsDestroyed());
    EXPECT_EQ(explosions->Available(), 9u);
    f.rt.Frames(10);
    EXPECT_EQ(explosions->Available(), 9u) << "one explosion per mob";

    // With a range of 0.1 and the target several cells away it has no reason to blow itself up, so
    // the explosion can only come from the damage below.
    auto& shot = f.Mob<KamikazeMob>(2, 0, 10.0f, 10.0f, 0.1f);
    f.rt.Frames(1);
    shot.GetComponent<MobHealthHandler>()->DoDamage(50.0f, false);
    // One explosion for the first bomber and one for this one: 10 - 2 = 8.
    EXPECT_EQ(explosions->Available(), 8u) << "killed by others it explodes too";
}

TEST_F(MobKindsTest, RangedMobShootsOnlyWithAClearLine)
{
    f.Essential(11, 1);
    f.Start();
    testing_support::DamageSink& target = TallTarget(7, 2);
    // The target is four cells away and the range is 5, so only the wall can keep this mob from
    // shooting.
    RangeCombatMob& mob = Ranged(3, 2, 5.0f);
    // A wall between them.
    GameObject& wall = f.rt.Scene().CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Obstacle"));
    wall.GetTransform().SetPosition(f.Stand(5, 2));
    wall.GetTransform().SetLocalScale({0.2f, 3.0f, 3.0f});
    wall.AddComponent<BoxCollider>();
    f.rt.Frames(30);
    EXPECT_EQ(mob.TargetAnnoyance(), nullptr) << "no clear line: it does not stop";
    EXPECT_EQ(Live("BulletTemplate"), 0);
    EXPECT_TRUE(target.Hits.empty());

    Destroy(wall);
    // One frame more than the cool-down of a second, so an attempt without the wall falls within
    // it.
    f.rt.Frames(61);
    EXPECT_EQ(mob.TargetAnnoyance(), &target.GetTransform()) << "engaged: it stops and faces the target";
    f.rt.Frames(120);
    EXPECT_FALSE(target.Hits.empty()) << "bullets fly and hit";
    EXPECT_EQ(target.Hits.front(), 3.0f);
}

TEST_F(MobKindsTest, BulletHurtsWhatItHitsAndVanishesUnhitAfterFourSeconds)
{
    f.Start();
    GameObject& prefab = BulletTemplate();
    Bullet& lost = Instantiate(*prefab.GetComponent<Bullet>(), f.Stand(5, 2), Quat::Identity());
    // Fired straight up, where it meets nothing, so only its lifetime can end it.
    lost.Initialize(2.0f, 5.0f, {0.0f, 1.0f, 0.0f});
    // A Ref turns empty when its object is destroyed, so it can still be asked afterwards, when
    // the plain reference no longer may be used.
    Ref<GameObject> lostRef(&lost.GetGameObject());
    // 239 frames are 3.98 s, and the two more below make 4.02 s, so the four seconds end between
    // the two checks.
    f.rt.Frames(239);
    EXPECT_TRUE(lostRef);
    f.rt.Frames(2);
    EXPECT_FALSE(lostRef);

    GameObject& wall = f.rt.Scene().CreateObject("Wall");
    wall.GetTransform().SetPosition(f.Stand(8, 2));
    wall.AddComponent<BoxCollider>();
    Bullet& shot = Instantiate(*prefab.GetComponent<Bullet>(), f.Stand(6, 2), Quat::Identity());
    shot.Initialize(6.0f, 5.0f, {1.0f, 0.0f, 0.0f});
    Ref<GameObject> shotRef(&shot.GetGameObject());
    GameConfig::SetPause(true); // bullets fly on in a pause
    f.rt.Frames(60);
    // The pause is set through a static call and not on an object of this scene, so it is lifted
    // again as soon as the flight is over.
    GameConfig::SetPause(false);
    EXPECT_FALSE(shotRef);
    EXPECT_EQ(punch->Available(), 9u) << "the hit shows at the wall";
    PoolParticle* spark = nullptr;
    // Pooled effects are children of the pools' object and idle ones are inactive. Nothing has
    // exploded here, so the active child is the punch spark.
    for (GameObject* root : f.rt.Scene().Roots()) {
        if (root->Name() == "Pools") {
            for (Transform* child : root->GetTransform().Children()) {
                if (child->GetGameObject().ActiveSelf()) spark = child->GetGameObject().GetComponent<PoolParticle>();
            }
        }
    }
    ASSERT_NE(spark, nullptr);
    // The wall is one unit wide around x = 8, so its near face is at 7.5; the tolerance leaves
    // room for the bullet's radius of 0.1.
    EXPECT_NEAR(spark->GetTransform().Position().x, 7.5f, 0.15f);
}

TEST_F(MobKindsTest, EmptyPoolsMeanNoEffectsButTheSameAttacks)
{
    f.Start();
    // Done after the start: pools filled later would have effects to hand out again.
    EmptyPools();
    testing_support::DamageSink& target = f.Target(f.Stand(6, 2));
    auto& close = f.Mob<CloseCombatMob>(5, 2, 10.0f, 10.0f, 1.2f, 2.0f);
    auto& bomber = f.Mob<KamikazeMob>(6, 3, 10.0f, 10.0f, 1.2f, 3.0f);
    f.rt.Frames(3);
    // One hit from each mob.
    EXPECT_EQ(target.Hits.size(), 2u);
    EXPECT_TRUE(bomber.IsDestroyed());
    EXPECT_FALSE(close.IsDestroyed());
}

TEST_F(MobKindsTest, MovingShowsWalkingWithoutATargetAndNotWhenStunned)
{
    f.Essential(11, 4);
    f.Start();
    auto& close = f.Mob<CloseCombatMob>(2, 1, 10.0f, 10.0f, 0.8f);
    RangeCombatMob& ranged = Ranged(2, 3, 0.8f);
    auto& bomber = f.Mob<KamikazeMob>(2, 2, 10.0f, 10.0f, 0.3f);
    // The bomber is left out: it strikes once and has no cool-down to shorten.
    for (MobBase* mob : std::initializer_list<MobBase*>{&close, &ranged}) SetField(*mob, "_coolDown", 0.02f);
    const auto moving = [](MobBase& m) { return m.GetComponent<Animator>()->GetBool("Moving"); };
    f.rt.Frames(10);
    EXPECT_TRUE(moving(close));
    EXPECT_TRUE(moving(ranged));
    EXPECT_TRUE(moving(bomber));

    for (MobBase* mob : std::initializer_list<MobBase*>{&close, &ranged, &bomber})
        mob->GetComponent<StunEffect>()->AddStun(1.0f);
    f.rt.Frames(3);
    EXPECT_FALSE(moving(close));
    EXPECT_FALSE(moving(ranged));
    EXPECT_FALSE(moving(bomber));
    // 73 frames since the stun, past its 60.
    f.rt.Frames(70);
    EXPECT_TRUE(moving(close)) << "walking again after the stun";

    // With a target in range the close-combat mob fights on the move, not shown walking.
    testing_support::DamageSink& target = f.Target(close.GetTransform().Position() + Vec3{0.0f, 0.0f, 0.5f});
    // Two frames are 0.033 s, longer than the cool-down of 0.02 s.
    f.rt.Frames(2);
    EXPECT_FALSE(target.Hits.empty());
    EXPECT_FALSE(moving(close));
}

TEST_F(MobKindsTest, EngagedRangedMobStopsAndTurnsToItsTargetAndAStunnedOneDoesNotShoot)
{
    f.Essential(11, 1);
    f.Start();
    testing_support::DamageSink& target = TallTarget(3, 4);
    RangeCombatMob& mob = Ranged(3, 1, 3.5f);
    f.rt.Frames(90);
    ASSERT_EQ(mob.TargetAnnoyance(), &target.GetTransform());
    const Vec3 at = mob.GetTransform().Position();
    // Being engaged does not halt the mob in mid-cell; two seconds let it finish the step before
    // its resting place is taken.
    f.rt.Frames(120);
    EXPECT_LT(Vec3::Distance(mob.GetTransform().Position(), at), 1.05f) << "at most the cell under way is finished";
    const Vec3 stopped = mob.GetTransform().Position();
    f.rt.Frames(60);
    EXPECT_EQ(mob.GetTransform().Position(), stopped) << "it stands while it shoots";
    const Vec3 toTarget = target.GetTransform().Position() - stopped;
    // The angle is measured from the z axis towards x, as a yaw is, hence x before z: a target
    // along +z gives 0 and one along +x gives 90.
    const float facing = std::atan2(toTarget.x, toTarget.z) * RAD2DEG;
    // Adding 180 before the wrap and taking it off afterwards gives the shortest turn. Yaws of 359
    // and 1 differ by 358, which becomes 538, wraps to 178 and ends as -2.
    EXPECT_NEAR(WrapDegrees(mob.GetTransform().Rotation().EulerAngles().y - facing + 180.0f) - 180.0f, 0.0f, 2.0f);
    EXPECT_FALSE(target.Hits.empty());

    // Stunned, it still takes aim and plays the throw, but no bullet leaves.
    mob.GetComponent<StunEffect>()->AddStun(3.0f);
    f.rt.Frames(20); // bullets in flight land
    const size_t hits = target.Hits.size();
    // Cleared so that a set trigger below can only come from an attack made while stunned.
    mob.GetComponent<Animator>()->ResetTrigger("Throw");
    // Longer than the cool-down, yet 20 + 90 = 110 frames stay within the stun's 180.
    f.rt.Frames(90);
    EXPECT_EQ(Live("BulletTemplate"), 0);
    EXPECT_EQ(target.Hits.size(), hits);
    EXPECT_TRUE(mob.GetComponent<Animator>()->GetTrigger("Throw"));
    EXPECT_EQ(mob.TargetAnnoyance(), &target.GetTransform());
}
