#include "engine/render/Outline.h"
#include "game/mobs/CloseCombatMob.h"
#include "game/mobs/MobGemSpawner.h"
#include "tests/support/MobFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

const std::vector<std::string> FIELD = {
    "..........",
    "..........",
    "..........",
};

class Idle final : public MobBase {
    TW_COMPONENT(Idle)
};
TW_REGISTER_COMPONENT(Idle)

} // namespace

TEST(MobHealthTest, HitShowsTheBarAndFlashesTheOutlineOnce)
{
    testing_support::MobFixture f(FIELD);
    f.Start();
    Idle& mob = f.Mob<Idle>(3, 2, 10.0f, 10.0f);
    f.rt.Frames(1);
    auto& outline = *mob.GetComponent<Outline>();
    EXPECT_EQ(outline.Color(), Rgba(0, 0, 0, 0)) << "invisible until hit";
    mob.GetComponent<MobHealthHandler>()->DoDamage(3.0f, true);
    EXPECT_EQ(mob.Health(), 7.0f);
    float peak = 0.0f;
    int frames = 0;
    for (; frames < 60; ++frames) {
        f.rt.Frames(1);
        peak = std::max(peak, outline.Color().a);
        if (outline.Color().a <= 0.0f) break;
    }
    EXPECT_GE(peak, 1.0f);
    EXPECT_NEAR(frames, 15, 2) << "up and down at 8 per second";
    EXPECT_EQ(outline.Color().r, 1.0f) << "a white flash";
}

TEST(MobHealthTest, SecondHitRestartsTheFlashFromTransparent)
{
    testing_support::MobFixture f(FIELD);
    f.Start();
    Idle& mob = f.Mob<Idle>(3, 2, 10.0f, 10.0f);
    f.rt.Frames(1);
    auto& handler = *mob.GetComponent<MobHealthHandler>();
    handler.DoDamage(1.0f, false);
    f.rt.Frames(5);
    EXPECT_GT(handler.OutlineColor().a, 0.5f);
    handler.DoDamage(1.0f, false);
    EXPECT_NEAR(handler.OutlineColor().a, 8.0f / 60.0f, 1e-5f) << "back to transparent, then its first step";
}

TEST(MobHealthTest, SlownessReplacesSlownessAndStunCutsItShort)
{
    testing_support::MobFixture f(FIELD);
    f.Start();
    Idle& mob = f.Mob<Idle>(3, 2);
    f.rt.Frames(1);
    auto& slow = *mob.GetComponent<SlownessEffect>();
    slow.AddSlowness(0.5f, 2.0f);
    EXPECT_EQ(mob.SpeedMultiplier(), 0.5f);
    f.rt.Frames(60);
    slow.AddSlowness(0.8f, 2.0f);
    EXPECT_EQ(mob.SpeedMultiplier(), 0.8f);
    f.rt.Frames(105); // 2.75 s after the first
    EXPECT_EQ(mob.SpeedMultiplier(), 0.8f);
    f.rt.Frames(20);
    EXPECT_EQ(mob.SpeedMultiplier(), 1.0f) << "3 s after the first, the second ends";

    slow.AddSlowness(0.5f, 3.0f);
    mob.GetComponent<StunEffect>()->AddStun(1.0f);
    EXPECT_EQ(mob.SpeedMultiplier(), 0.0f);
    EXPECT_TRUE(mob.GetComponent<Animator>()->GetBool("Stunning"));
    f.rt.Frames(65);
    EXPECT_EQ(mob.SpeedMultiplier(), 1.0f) << "the stun's end restores full speed; the slowness is not restored";
    EXPECT_FALSE(mob.GetComponent<Animator>()->GetBool("Stunning"));
}

TEST(MobHealthTest, GemChanceIsAtLeastTheDrawnInteger)
{
    const auto drops = [](int chance) {
        testing_support::MobFixture f(FIELD);
        f.rt.Scene().FindObject("Config")->GetComponent<GameConfig>()->SetProperties(nullptr);
        testing_support::MakeGameConfig(f.rt.Scene(), f.rt.Dir(), 1.0f, 2.0f, chance);
        GameObject& gem = f.rt.Scene().CreateObject("GemTemplate");
        gem.SetActive(false);
        f.Start();
        for (int i = 0; i < 200; ++i) {
            Idle& mob = f.Mob<Idle>(3, 2);
            testing_support::SetField(*mob.GetGameObject().AddComponent<MobGemSpawner>(), "_gemPrefab", &gem);
            f.rt.Frames(1);
            mob.GetComponent<MobHealthHandler>()->DoDamage(100.0f, false);
            Destroy(mob.GetGameObject());
            f.rt.Frames(1);
        }
        int gems = 0;
        for (GameObject* root : f.rt.Scene().Roots()) gems += root->Name() == "GemTemplate" && root != &gem ? 1 : 0;
        return gems;
    };
    EXPECT_EQ(drops(99), 200) << "99 or more: every mob";
    const int rare = drops(0);
    EXPECT_LE(rare, 10) << "0: one in a hundred";
}
