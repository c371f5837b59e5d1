/*
 * Tests what happens to a mob when it is hit, slowed, stunned or killed: the outline flash, the
 * health bar, the damage number, the change of speed and the gem drop. Each test builds its own
 * scene, starts it, adds a mob and runs a frame before acting on it, so that the mob's components
 * have started. Time is counted in frames of 1/60 s, so the expected frame counts follow from the
 * speeds and durations. Results are read back from the components the player would see change.
 */
#include "engine/render/Outline.h"
#include "game/mobs/CloseCombatMob.h"
#include "engine/ui/WorldText.h"
#include "game/mobs/MobGemSpawner.h"
#include "game/widgets/SpriteSlider.h"
#include "game/widgets/TextPool.h"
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

// Adds nothing to MobBase, so whatever changes in these tests comes from the shared components and
// not from a particular kind of mob.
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
    // Alpha climbs to 1 and falls back at 8 per second, so each way takes 1/8 s or 7.5 frames, 15
    // in all. If the flash never ended, the loop would stop at 60 and the check on the frame count
    // would fail.
    for (; frames < 60; ++frames) {
        f.rt.Frames(1);
        peak = std::max(peak, outline.Color().a);
        if (outline.Color().a <= 0.0f) break;
    }
    EXPECT_GE(peak, 1.0f);
    EXPECT_NEAR(frames, 15, 2) << "up and down at 8 per second";
    EXPECT_EQ(outline.Color().r, 1.0f) << "a white flash";
}

TEST(MobHealthTest, BarMeasuresTheReleasedHealthAndHidesForGoodOnDeath)
{
    testing_support::MobFixture f(FIELD);
    // Damage numbers come from the text pool.
    GameObject& textTemplate = f.rt.Runtime().Assets().TemplateStore().CreateObject("Number");
    testing_support::SetField(*textTemplate.AddComponent<PopupText>(), "Text", textTemplate.AddComponent<WorldText>());
    auto& texts = *f.rt.Scene().CreateObject("Texts").AddComponent<TextPool>();
    testing_support::SetField(texts, "Count", 2);
    testing_support::SetField(texts, "Prefab", &textTemplate);
    f.Start();
    Idle& mob = f.Mob<Idle>(3, 2, 10.0f, 10.0f);
    // Has to come before the first frame, where the bar takes its maximum: 10 * 0.5 = 5.
    mob.IncreaseParams(0.5f); // as a spawner does right after the copy is made
    GameObject& panel = f.rt.Scene().CreateObject("Panel", &mob.GetTransform());
    auto& bar = *panel.AddComponent<SpriteSlider>();
    bar.Inside = &f.rt.Scene().CreateObject("Inside", &panel.GetTransform()).GetTransform();
    auto& handler = *mob.GetComponent<MobHealthHandler>();
    testing_support::SetField(handler, "_statusPanel", &panel);
    testing_support::SetField(handler, "_healthSlider", &bar);
    f.rt.Frames(1);
    EXPECT_EQ(bar.maxValue, 5.0f) << "the health at the start, after the multiplier";

    handler.DoDamage(1.5f, true);
    // 5 - 1.5 leaves 3.5, and 3.5 / 5 = 0.7 of the bar.
    EXPECT_FLOAT_EQ(bar.Inside->LocalScale().x, 0.7f);
    ASSERT_EQ(texts.Available(), 1u) << "a damage number";
    std::vector<PopupText*> shown;
    f.rt.Scene().FindObjectsOfType(shown);
    ASSERT_EQ(shown.size(), 1u);
    // The damage of 1.5 is shown as a whole number with the fraction dropped.
    EXPECT_EQ(shown[0]->Text->Value, "1");
    EXPECT_EQ(shown[0]->GetTransform().Position(), mob.GetTransform().Position() + Vec3(0, 1, 0));

    handler.DoDamage(10.0f, false);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3(0, 0, 0)) << "hidden for good";
    // Still one of the two texts left: the killing hit passes false and takes no number from the
    // pool.
    EXPECT_EQ(texts.Available(), 1u);
}

TEST(MobHealthTest, SecondHitRestartsTheFlashFromTransparent)
{
    testing_support::MobFixture f(FIELD);
    f.Start();
    Idle& mob = f.Mob<Idle>(3, 2, 10.0f, 10.0f);
    f.rt.Frames(1);
    auto& handler = *mob.GetComponent<MobHealthHandler>();
    handler.DoDamage(1.0f, false);
    // Five steps of 8/60 bring alpha to about 0.67, still on the way up, so a flash that merely
    // went on would be brighter after the second hit, not dimmer.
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
    GameObject& slowFx = f.rt.Scene().CreateObject("SlowFx", &mob.GetTransform());
    GameObject& stunFx = f.rt.Scene().CreateObject("StunFx", &mob.GetTransform());
    slowFx.SetActive(false);
    stunFx.SetActive(false);
    auto& slow = *mob.GetComponent<SlownessEffect>();
    auto& stun = *mob.GetComponent<StunEffect>();
    testing_support::SetField(slow, "_slownessFX", &slowFx);
    testing_support::SetField(stun, "_stunFX", &stunFx);
    f.rt.Frames(1);
    slow.AddSlowness(0.5f, 2.0f);
    EXPECT_EQ(mob.SpeedMultiplier(), 0.5f);
    EXPECT_TRUE(slowFx.ActiveSelf());
    // One second in, the first slowness has another second to run. Its end must not cut off the
    // one that replaces it, which lasts until 1 + 2 = 3 s.
    f.rt.Frames(60);
    slow.AddSlowness(0.8f, 2.0f);
    EXPECT_EQ(mob.SpeedMultiplier(), 0.8f);
    f.rt.Frames(105); // 2.75 s after the first
    EXPECT_EQ(mob.SpeedMultiplier(), 0.8f);
    EXPECT_TRUE(slowFx.ActiveSelf());
    // 60 + 105 + 20 = 185 frames, just past the 180 at which the second slowness ends.
    f.rt.Frames(20);
    EXPECT_EQ(mob.SpeedMultiplier(), 1.0f) << "3 s after the first, the second ends";
    EXPECT_FALSE(slowFx.ActiveSelf());

    slow.AddSlowness(0.5f, 3.0f);
    stun.AddStun(1.0f);
    EXPECT_EQ(mob.SpeedMultiplier(), 0.0f);
    EXPECT_TRUE(stunFx.ActiveSelf());
    EXPECT_TRUE(mob.GetComponent<Animator>()->GetBool("Stunning"));
    // Past the one-second stun but well inside the three seconds of slowness, so the effect object
    // and the speed can be seen to disagree.
    f.rt.Frames(65);
    EXPECT_EQ(mob.SpeedMultiplier(), 1.0f) << "the stun's end restores full speed; the slowness is not restored";
    EXPECT_FALSE(mob.GetComponent<Animator>()->GetBool("Stunning"));
    EXPECT_FALSE(stunFx.ActiveSelf());
    EXPECT_TRUE(slowFx.ActiveSelf()) << "the slowness shows until its own time is up";
    // 65 + 125 = 190 frames, past the slowness's 180.
    f.rt.Frames(125);
    EXPECT_FALSE(slowFx.ActiveSelf());
}

TEST(MobHealthTest, GemChanceIsAtLeastTheDrawnInteger)
{
    // Runs 1,000 deaths in a scene of its own for one chance value and returns how many gems were
    // left behind.
    const auto drops = [](int chance) {
        testing_support::MobFixture f(FIELD);
        // The fixture already has a config; its properties are cleared before another one with the
        // wanted chance is made.
        f.rt.Scene().FindObject("Config")->GetComponent<GameConfig>()->SetProperties(nullptr);
        testing_support::MakeGameConfig(f.rt.Scene(), f.rt.Dir(), 1.0f, 2.0f, chance);
        GameObject& gem = f.rt.Scene().CreateObject("GemTemplate");
        gem.SetActive(false);
        f.Start();
        for (int i = 0; i < 1000; ++i) {
            Idle& mob = f.Mob<Idle>(3, 2);
            // Added before the frame runs, so the gem spawner has started by the time the mob is
            // killed.
            testing_support::SetField(*mob.GetGameObject().AddComponent<MobGemSpawner>(), "_gemPrefab", &gem);
            f.rt.Frames(1);
            mob.GetComponent<MobHealthHandler>()->DoDamage(100.0f, false);
            Destroy(mob.GetGameObject());
            f.rt.Frames(1);
        }
        int gems = 0;
        // Copies keep the template's name and the template is itself a root of this scene, so it
        // has to be left out by address.
        for (GameObject* root : f.rt.Scene().Roots()) gems += root->Name() == "GemTemplate" && root != &gem ? 1 : 0;
        return gems;
    };
    EXPECT_EQ(drops(99), 1000) << "99 or more: every mob";
    // A chance of 0 still drops when 0 is drawn: about 10 in 1,000 (the run is seeded).
    const int rare = drops(0);
    // Wide bounds around the expected 10 allow for the spread of the draws while still telling a
    // chance of 0 from never and from often.
    EXPECT_GE(rare, 2);
    EXPECT_LE(rare, 25);
}
