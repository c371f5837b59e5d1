/*
 * Checks how a player's balance starts, grows, shrinks and reaches storage. Make() puts a HUD and
 * a currency system into the shared runtime, and the tests then compare the balance the system
 * reports with the text on the HUD and the number in the store. The store outlives a Make() call
 * within a test, so its contents decide whether the next system starts from the authored value or
 * from a saved one.
 */
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/CurrencySystemHandler.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

constexpr float AUTHORED = 100.0f;

class CurrencyTest : public ::testing::Test {
protected:
    // A scene with the HUD and a currency system whose authored balance is 100.
    CurrencySystem& Make()
    {
        hud = &Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/Hud.json"));
        GameObject& o = rt.Scene().CreateObject("Currency");
        // The object stays inactive until money is set, so the component becomes active with the
        // authored balance already in place.
        o.SetActive(false);
        currency = o.AddComponent<CurrencySystem>();
        SetField(*currency, "money", AUTHORED);
        o.SetActive(true);
        rt.Frames(1);
        return *currency;
    }
    std::string Shown() const { return hud->GetTransform().Find("Money")->GetGameObject().GetComponent<Text>()->Value; }
    // The default of -1 tells a missing key apart from a stored balance of 0.
    float Stored() { return rt.Store().GetFloat(CurrencySystem::MONEY, -1.0f); }

    testing_support::GameTestRuntime rt;
    GameObject* hud = nullptr;
    CurrencySystem* currency = nullptr;
};

TEST_F(CurrencyTest, NewPlayerStartsWithTheAuthoredBalanceAndAStoredOneWinsLater)
{
    CurrencySystem& fresh = Make();
    EXPECT_EQ(fresh.Money(), AUTHORED);
    EXPECT_EQ(Shown(), "100 @") << "shown before the first frame";
    EXPECT_FALSE(rt.Store().HasKey("Money")) << "nothing is written until the balance changes";

    // Written behind the first system's back, as if saved by an earlier session; the second system
    // must prefer 250 to its authored 100.
    rt.Store().SetFloat("Money", 250.0f);
    CurrencySystem& returning = Make();
    EXPECT_EQ(returning.Money(), 250.0f);
    EXPECT_EQ(returning.GetMoneyCollected(), 0.0f) << "each scene counts its gains from zero";
}

TEST_F(CurrencyTest, GainIsStoredAtOnceAndAgainWithinThreeTenthsOfASecond)
{
    CurrencySystem& money = Make();
    std::vector<float> collected;
    money.OnMoneyCollected.Add([&](float amount) { collected.push_back(amount); });
    money.AddMoney(15.0f);
    EXPECT_EQ(Stored(), 115.0f);
    EXPECT_EQ(Shown(), "115 @");
    EXPECT_EQ(collected, std::vector<float>{15.0f});
    EXPECT_EQ(money.GetMoneyCollected(), 15.0f);

    // Overwriting the saved value exposes a second write: with no further AddMoney, 115 can come
    // back only if the system stores it again.
    rt.Store().SetFloat("Money", 0.0f); // the saving routine writes the balance once more
    rt.Frames(19);                      // 0.32 s
    EXPECT_EQ(Stored(), 115.0f);
    rt.Store().SetFloat("Money", 0.0f); // and then the request is spent
    rt.Frames(60);
    EXPECT_EQ(Stored(), 0.0f);
}

TEST_F(CurrencyTest, SpendingNeedsTheWholePriceAndRefusesNegativeAmountsAndNaN)
{
    struct Case {
        float Amount;
        bool Spent;
        float Left;
    };
    const Case cases[] = {{-5.0f, false, 100.0f},
                          {101.0f, false, 100.0f},
                          {100.0f, true, 0.0f},
                          {0.0f, true, 100.0f},
                          {std::numeric_limits<float>::quiet_NaN(), false, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Amount);
        // Without this, a balance saved by an earlier case, such as the 0 left after spending 100,
        // would replace the authored 100.
        rt.Store().DeleteAll();
        CurrencySystem& money = Make();
        int decreased = 0;
        money.OnMoneyDecreased.Add([&]() { ++decreased; });
        // The two calls differ on negative amounts: -5 <= 100 holds, so HasMoney says yes while
        // DecreaseMoney refuses. NaN compares false, so both say no.
        EXPECT_EQ(money.HasMoney(c.Amount), c.Amount <= 100.0f);
        EXPECT_EQ(money.DecreaseMoney(c.Amount), c.Spent);
        EXPECT_EQ(money.Money(), c.Left);
        EXPECT_EQ(decreased, c.Spent ? 1 : 0);
        EXPECT_EQ(rt.Store().HasKey("Money"), c.Spent) << "a refusal writes nothing";
        if (c.Spent) {
            EXPECT_EQ(Stored(), c.Left);
        }
        EXPECT_EQ(money.GetMoneyCollected(), 0.0f) << "spending is not a gain";
    }
}

TEST_F(CurrencyTest, HandlerReachesTheAuthoredCurrency)
{
    CurrencySystem& money = Make();
    auto* handler = rt.Scene().CreateObject("Player").AddComponent<CurrencySystemHandler>();
    EXPECT_EQ(handler->Currency(), nullptr);
    SetField(*handler, "_currencySystem", &money);
    EXPECT_EQ(handler->Currency(), &money);
}

} // namespace
