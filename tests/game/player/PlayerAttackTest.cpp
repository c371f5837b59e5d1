#include "engine/platform/Runtime.h"
#include "game/services/Progress.h"
#include "game/economy/TowerParamsMultiplier.h"
#include "game/player/PlayerAttackSystem.h"
#include "game/player/IdleState.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/player/WalkState.h"
#include "tests/support/MobFixture.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::DamageSink;
using testing_support::PlayerFixture;
using testing_support::SetField;

namespace {

// The player of the fixture with a weapon, its hand one unit above its feet and a search
// radius of 3 (so the hand's squared bound is 6), attacking every `cooldown` seconds.
class ArmedPlayer {
public:
    void Arm(float cooldown = 1.0f, float speed = 1000.0f, float multiplier = 1.0f)
    {
        engine::Runtime::Instance().Store().SetFloat(Progress::MultiplierName("Player"), multiplier);
        GameObject& player = *f.Player;
        player.SetActive(false);
        GameObject& hand = f.rt.Scene().CreateObject("Hand", &player.GetTransform());
        hand.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        GameObject& weapon = f.rt.Scene().CreateObject("Boomerang", &player.GetTransform());
        weapon.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        weapon.SetActive(false);
        Weapon = &weapon;
        auto* params = player.AddComponent<TowerParamsMultiplier>();
        SetField(*params, "_specificKey", std::string("Player"));
        Attack = player.AddComponent<PlayerAttackSystem>();
        SetField(*Attack, "_boomerang", &weapon.GetTransform());
        SetField(*Attack, "_attackPoints", std::vector<Transform*>{&hand.GetTransform()});
        SetField(*Attack, "_params", params);
        SetField(*Attack, "_boomerangSpeed", speed);
        SetField(*Attack, "_cooldown", cooldown);
        SetField(*Attack, "_attackMask", Layers::GetMask({"Mob"}));
        SetField(*Attack, "_rayMask", Layers::GetMask({"Mob", "Obstacle"}));
        player.SetActive(true);
    }
    // A target on the mob layer, its middle at an offset from the player's feet.
    DamageSink& Mob(const Vec3& offset)
    {
        GameObject& mob = f.rt.Scene().CreateObject("Mob");
        mob.SetActive(false);
        mob.SetLayer(Layers::NameToLayer("Mob"));
        mob.GetTransform().SetPosition(f.Position() + offset);
        mob.AddComponent<Rigidbody>()->SetKinematic(true);
        auto* body = mob.AddComponent<CapsuleCollider>(); // a mob's size: the aim is 0.4 above its middle
        body->SetRadius(0.3f);
        body->SetHeight(1.0f);
        auto& sink = *mob.AddComponent<DamageSink>();
        mob.SetActive(true);
        return sink;
    }

    PlayerFixture f{PlayerFixture::OpenField(9, 7), 3.0f, 5.0f};
    PlayerAttackSystem* Attack = nullptr;
    GameObject* Weapon = nullptr;
};

} // namespace

TEST(PlayerAttackTest, TheWeaponFliesToTheTargetHitsItAndComesBackToTheHand)
{
    ArmedPlayer a;
    a.f.StandOn(4, 3);
    DamageSink& mob = a.Mob({2.0f, 1.0f, 0.0f});
    a.Arm(1.0f, 8.0f, 1.2f);
    a.f.Frames(2);
    EXPECT_FALSE(a.Attack->WeaponInHand());
    EXPECT_TRUE(a.Weapon->ActiveSelf());
    EXPECT_EQ(a.Weapon->GetTransform().Parent(), nullptr) << "it leaves the player";
    EXPECT_TRUE(a.f.Anim->GetTrigger("Throw"));
    EXPECT_TRUE(mob.Hits.empty());
    a.f.Frames(30);
    ASSERT_EQ(mob.Hits.size(), 1u);
    EXPECT_FLOAT_EQ(mob.Hits[0], 5.0f * 1.2f) << "the damage times the multiplier";
    EXPECT_TRUE(a.Attack->WeaponInHand());
    EXPECT_FALSE(a.Weapon->ActiveSelf());
    EXPECT_EQ(a.Weapon->GetTransform().Parent(), &a.f.Player->GetTransform());
}

TEST(PlayerAttackTest, TheCooldownShortensWithTheMultiplier)
{
    // Throws in 3.9 s: at 0, then every wait (1 s at multiplier 1, 0.8 s at 1.4, a frame at 3).
    const std::pair<float, size_t> cases[] = {{1.0f, 4u}, {1.4f, 5u}};
    for (const auto& [multiplier, throws] : cases) {
        SCOPED_TRACE(multiplier);
        ArmedPlayer t;
        t.f.StandOn(4, 3);
        DamageSink& mob = t.Mob({1.5f, 1.0f, 0.0f});
        t.Arm(1.0f, 1000.0f, multiplier);
        t.f.Frames(234);
        EXPECT_EQ(mob.Hits.size(), throws);
    }
    EXPECT_FLOAT_EQ(PlayerAttackSystem::Wait(2.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(PlayerAttackSystem::Wait(2.0f, 1.4f), 1.6f);
    EXPECT_LE(PlayerAttackSystem::Wait(2.0f, 3.0f), 0.0f);
}

TEST(PlayerAttackTest, OnlyTargetsWithinTheHandsBoundAreChosen)
{
    // The bound is 2 x radius compared with squared distances: 6 for a radius of 3.
    const std::pair<float, bool> cases[] = {{2.3f, true}, {2.6f, false}};
    for (const auto& [away, thrown] : cases) {
        SCOPED_TRACE(away);
        ArmedPlayer t;
        t.f.StandOn(4, 3);
        DamageSink& mob = t.Mob({away, 1.0f, 0.0f}); // level with the hand, inside the sphere
        t.Arm();
        t.f.Frames(20);
        EXPECT_EQ(mob.Hits.size(), thrown ? 1u : 0u);
    }
}

TEST(PlayerAttackTest, TheNearestToTheHandIsHitAndAHiddenOneIsNot)
{
    ArmedPlayer a;
    a.f.StandOn(4, 3);
    DamageSink& far = a.Mob({-2.0f, 1.0f, 0.0f});
    DamageSink& near = a.Mob({1.2f, 1.0f, 0.0f});
    GameObject& wall = a.f.rt.Scene().CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Obstacle"));
    wall.GetTransform().SetPosition(a.f.Position() + Vec3{0.6f, 1.2f, 0.0f});
    wall.GetTransform().SetLocalScale({0.1f, 1.0f, 1.0f});
    wall.AddComponent<BoxCollider>();
    a.Arm();
    a.f.Frames(20);
    EXPECT_TRUE(near.Hits.empty()) << "behind the wall";
    EXPECT_TRUE(far.Hits.empty()) << "the nearest was chosen, so nothing is thrown";
    Destroy(wall);
    a.f.Frames(70);
    EXPECT_EQ(near.Hits.size(), 1u);
    EXPECT_TRUE(far.Hits.empty());
}

TEST(PlayerAttackTest, NoThrowWhileMovingPausedOrWithTheWeaponOut)
{
    ArmedPlayer a;
    a.f.StandOn(4, 3);
    DamageSink& mob = a.Mob({2.0f, 1.0f, 0.0f});
    a.Arm(0.05f, 1.0f); // a slow weapon and attempts every few frames
    a.f.Machine->SwitchState<WalkState>();
    a.f.Machine->SetEnabled(false); // walking as far as the attack can tell
    a.f.Frames(10);
    EXPECT_TRUE(a.Attack->WeaponInHand());
    a.f.Machine->SetEnabled(true);
    a.f.Machine->SwitchState<IdleState>();
    GameConfig::SetPause(true);
    a.f.Frames(10);
    GameConfig::SetPause(false);
    EXPECT_TRUE(a.Attack->WeaponInHand());
    a.f.Frames(4);
    ASSERT_FALSE(a.Attack->WeaponInHand()) << "thrown once standing and unpaused";
    a.f.Anim->ResetTrigger("Throw");
    a.f.Frames(60); // still on its slow way out: no second throw meanwhile
    EXPECT_FALSE(a.f.Anim->GetTrigger("Throw"));
    EXPECT_TRUE(mob.Hits.empty());
    EXPECT_FALSE(a.Attack->WeaponInHand());
}

TEST(PlayerAttackTest, ATargetGoneDuringTheFlightTakesNoDamageAndTheWeaponReturns)
{
    ArmedPlayer a;
    a.f.StandOn(4, 3);
    DamageSink& mob = a.Mob({2.0f, 1.0f, 0.0f});
    a.Arm(5.0f, 4.0f);
    a.f.Frames(3);
    ASSERT_FALSE(a.Attack->WeaponInHand());
    Ref<DamageSink> target(&mob);
    Destroy(mob.GetGameObject());
    a.f.Frames(40);
    EXPECT_FALSE(target);
    EXPECT_TRUE(a.Attack->WeaponInHand());
    EXPECT_FALSE(a.Weapon->ActiveSelf());
}

TEST(PlayerAttackTest, EveryThrowStartsAtTheHand)
{
    ArmedPlayer a;
    a.f.StandOn(4, 3);
    a.Mob({2.0f, 1.0f, 0.0f});
    a.Arm(2.0f, 4.0f);
    // Left somewhere else, and later the hand moves on after the weapon has come back to it.
    a.Weapon->GetTransform().SetLocalPosition({0.5f, 0.3f, -0.4f});
    Transform& hand = *a.f.Player->GetTransform().Find("Hand");
    for (const Vec3 handAt : {Vec3{0.0f, 1.0f, 0.0f}, Vec3{-0.3f, 1.4f, 0.2f}}) {
        SCOPED_TRACE(handAt.y);
        hand.SetLocalPosition(handAt);
        int frames = 0;
        while (a.Attack->WeaponInHand() && frames++ < 200) a.f.Frames(1);
        ASSERT_FALSE(a.Attack->WeaponInHand());
        // At most one frame of flight (4 units a second) away from the hand.
        EXPECT_LE(Vec3::Distance(a.Weapon->GetTransform().Position(), hand.Position()), 0.1f);
        while (!a.Attack->WeaponInHand() && frames++ < 400) a.f.Frames(1);
        ASSERT_TRUE(a.Attack->WeaponInHand());
    }
}

TEST(PlayerAttackTest, ADeadPlayerThrowsNothing)
{
    // Where the player's death does not pause the game (the endless mode), mobs come on.
    ArmedPlayer a;
    a.f.StandOn(4, 3);
    DamageSink& mob = a.Mob({2.0f, 1.0f, 0.0f});
    auto& health = *a.f.Player->AddComponent<PlayerHealthHandler>();
    SetField(health, "_health", 1.0f);
    health.DoDamage(1.0f, false);
    a.Arm(0.05f);
    a.f.Frames(30);
    EXPECT_TRUE(a.Attack->WeaponInHand());
    EXPECT_TRUE(mob.Hits.empty());
}
