/*
 * Checks the coin, gem and health pickups made from the game's templates: what they pay, who can
 * take them, how the outline blinks and how they end when nobody comes. A test builds a body with
 * chosen collectors, drops a bonus, runs a frame and then mostly calls OnTriggerEnter itself, so
 * no physics contact is needed. The outcome is read from the currency, the inventory, the player's
 * health, the texts the pool has out and the recorded vibration pulses.
 */
#include "engine/physics/Collider.h"
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Outline.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/WorldText.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/CurrencySystemHandler.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/player/PlayerInventory.h"
#include "game/widgets/TextPool.h"
#include "game/world/BonusObject.h"
#include "game/world/CoinBonus.h"
#include "game/world/HealthBonus.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// The game's bonus templates in a scene with a text pool, the vibration setting, a currency,
// and bodies that carry some of the collectors.
class BonusTest : public ::testing::Test {
protected:
    BonusTest()
    {
        Scene& scene = rt.Scene();
        scene.CreateObject("Config").AddComponent<GameConfig>();
        Instantiate(rt.Runtime().Assets().LoadTemplate("templates/Pools.json"));
        currency = scene.CreateObject("Currency").AddComponent<CurrencySystem>();
        rt.Frames(1);
        // Forgets pulses from before the test, so that the ones compared later come from the
        // bonuses alone.
        engine::Runtime::Instance().Vibration().ClearPulses();
    }

    // A body with the collectors asked for, its health 40 of 40.
    Collider& Body(bool wallet, bool purse, bool health)
    {
        // Each call creates another body. The inventory and healthHandler members point at the
        // ones made last, so a test that calls this more than once reads the newest.
        GameObject& body = rt.Scene().CreateObject("Player");
        if (wallet) SetField(*body.AddComponent<CurrencySystemHandler>(), "_currencySystem", currency);
        if (purse) inventory = body.AddComponent<PlayerInventory>();
        if (health) {
            healthHandler = body.AddComponent<PlayerHealthHandler>();
            SetField(*healthHandler, "_health", 40.0f);
        }
        auto& collider = *body.AddComponent<SphereCollider>();
        rt.Frames(1);
        return collider;
    }
    BonusObject& Drop(const std::string& kind, Vec3 at = {})
    {
        GameObject& bonus =
            Instantiate(rt.Runtime().Assets().LoadTemplate("templates/pickups/" + kind + ".json"), at, Quat::Identity());
        return *bonus.GetComponent<BonusObject>();
    }
    // The texts the pool has out now.
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> shown;
        const Transform& pool = TextPool::instance->GetTransform();
        for (size_t i = 0; i < pool.ChildCount(); ++i) {
            const GameObject& text = pool.GetChild(i)->GetGameObject();
            // A pooled text that is out is an active child of the pool, while an idle one is
            // switched off and skipped.
            if (text.ActiveSelf()) shown.push_back(text.GetComponent<WorldText>()->Value);
        }
        return shown;
    }

    testing_support::GameTestRuntime rt;
    CurrencySystem* currency = nullptr;
    PlayerInventory* inventory = nullptr;
    PlayerHealthHandler* healthHandler = nullptr;
};

} // namespace

TEST_F(BonusTest, ACoinPaysItsMoneyForEveryLevelReached)
{
    Collider& player = Body(true, false, false);
    // The coin's base of 5 is paid once for every level reached, counted from 0: level 2 gives 5 *
    // 3 = 15.
    const std::pair<int32_t, float> cases[] = {{0, 5.0f}, {1, 10.0f}, {2, 15.0f}};
    for (const auto& [level, paid] : cases) {
        SCOPED_TRACE(level);
        Progress::SetCurrentLevel(level);
        // The money adds up over the cases, so each is measured as a difference.
        const float before = currency->Money();
        BonusObject& coin = Drop("Coin", {static_cast<float>(level), 0.0f, 0.0f});
        rt.Frames(1);
        coin.OnTriggerEnter(player);
        EXPECT_EQ(currency->Money() - before, paid);
        EXPECT_TRUE(coin.IsGone());
    }
    std::vector<std::string> texts = Texts();
    // The children's order says nothing about which coin came first, so the texts are sorted. They
    // sort as strings, which puts +5 after +10 and +15.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"+10", "+15", "+5"}));
}

TEST_F(BonusTest, EachKindIsTakenOnlyByABodyWithItsCollector)
{
    struct Case {
        const char* kind;
        bool wallet, purse, health;
    };
    // Each body has the other two collectors, not the kind's own.
    const Case cases[] = {{"Coin", false, true, true}, {"Gem", true, false, true}, {"Health", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BonusObject& bonus = Drop(c.kind);
        rt.Frames(1);
        bonus.OnTriggerEnter(Body(c.wallet, c.purse, c.health));
        EXPECT_FALSE(bonus.IsGone()) << "the bonus stays";
    }
    // None of the refused pickups may leave a trace, be it money, a text or a pulse.
    EXPECT_EQ(currency->Money(), 0.0f);
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(engine::Runtime::Instance().Vibration().Pulses().empty());

    // A body with all three collectors shows that the refusals above came from the missing
    // collector.
    Collider& player = Body(true, true, true);
    BonusObject& gem = Drop("Gem");
    rt.Frames(1);
    gem.OnTriggerEnter(player);
    // The first call has already marked the bonus as gone; without that check the second would add
    // another gem, text and pulse.
    gem.OnTriggerEnter(player); // a second collider of the same body in the same step
    EXPECT_EQ(inventory->Gems(), 1) << "taken once";
    EXPECT_EQ(Texts(), std::vector<std::string>{"+1"});
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), std::vector<int64_t>{50});
}

TEST_F(BonusTest, HealthRestoresAQuarterOfTheMaximumNeverAboveIt)
{
    Collider& player = Body(false, false, true);
    healthHandler->DoDamage(25.0f, false); // 15 of 40 left
    BonusObject& first = Drop("Health");
    // The sums below rest on this share: 15 + 0.25 * 40 = 25. The second bonus gives 35, and the
    // third would give 45 but stops at 40.
    ASSERT_EQ(static_cast<HealthBonus&>(first).HealthPercent(), 0.25f);
    rt.Frames(1);
    first.OnTriggerEnter(player);
    EXPECT_FLOAT_EQ(healthHandler->Health(), 25.0f) << "a quarter of 40";
    BonusObject& second = Drop("Health");
    BonusObject& third = Drop("Health");
    rt.Frames(1);
    second.OnTriggerEnter(player);
    third.OnTriggerEnter(player);
    EXPECT_FLOAT_EQ(healthHandler->Health(), 40.0f) << "never above the maximum";
    EXPECT_TRUE(third.IsGone()) << "taken at full health too";
    EXPECT_TRUE(Texts().empty()) << "health shows no amount";
}

TEST_F(BonusTest, TheOutlineBlinksFasterAndFasterAndNeverAtSpeedZero)
{
    // Flip frames of the outline over 6 seconds at 60 frames a second, for two blink speeds.
    const auto flips = [this](float speed) {
        BonusObject& bonus = Drop("Gem");
        SetField(bonus, "_blinkSpeed", speed);
        // Longer than the 6 seconds watched, so that the bonus does not run out in the middle of
        // the count.
        SetField(bonus, "_lifeTime", 20.0f);
        const Outline& outline = *bonus.GetGameObject().GetComponentInChildren<Outline>();
        std::vector<int> at;
        // The outline is taken to start hidden, so the first flip recorded is the one that shows
        // it.
        float alpha = 0.0f;
        for (int frame = 1; frame <= 360; ++frame) {
            rt.Frames(1);
            EXPECT_EQ(outline.Color().r, 1.0f) << "only the alpha changes";
            if (outline.Color().a != alpha) at.push_back(frame);
            alpha = outline.Color().a;
        }
        return at;
    };
    const std::vector<int> blinking = flips(1.0f);
    ASSERT_GT(blinking.size(), 20u);
    // The first flip cannot come before 0.3 s * 60 = 18 frames, because the speed starts at 1 and
    // only grows.
    EXPECT_GE(blinking[0], 18) << "0.3 s at speed 1";
    std::vector<int> gaps;
    for (size_t i = 1; i < blinking.size(); ++i) gaps.push_back(blinking[i] - blinking[i - 1]);
    // Whole frames make equal gaps in a row possible, so a gap may repeat but must not grow.
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_LE(gaps[i], gaps[i - 1]) << "flip " << i;
    EXPECT_GT(gaps.front(), 12);
    // 0.3 s at speed 4 passes in 0.075 s, which is 4.5 frames, and a flip can only fall on a whole
    // frame, the fifth.
    EXPECT_EQ(gaps.back(), 5) << "at the top speed of 4, 0.3 s of interval lasts five frames";

    EXPECT_TRUE(flips(0.0f).empty()) << "at speed 0 the outline stays hidden";
}

TEST_F(BonusTest, AnUntakenBonusGoesAfterItsLifeTimeWithThePulseWhenVibrationIsOn)
{
    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration);
        GameConfig::SetVibration(vibration);
        engine::Runtime::Instance().Vibration().ClearPulses();
        BonusObject& gem = Drop("Gem");
        // The Ref turns empty once the object is destroyed, whereas the gem reference must not be
        // touched after that point.
        Ref<GameObject> object(&gem.GetGameObject());
        rt.Frames(294); // 4.9 s
        ASSERT_TRUE(object);
        EXPECT_FALSE(gem.IsGone());
        // 306 frames in all, or 5.1 s, just past the life time.
        rt.Frames(12);
        EXPECT_FALSE(object) << "gone 5 s after it started";
        EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), vibration ? std::vector<int64_t>{50} : std::vector<int64_t>{});
        // Its effect plays on where it was, then removes itself.
        GameObject* effect = rt.Scene().FindObject("PickupFX");
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->ActiveSelf());
        // The effect has to be detached from the bonus, since a child would be destroyed along
        // with it and could not play on.
        EXPECT_EQ(effect->GetTransform().Parent(), nullptr);
        rt.Frames(60);
        // It also has to be gone before the next round, where FindObject could otherwise return
        // this old effect.
        EXPECT_EQ(rt.Scene().FindObject("PickupFX"), nullptr);
    }
}
