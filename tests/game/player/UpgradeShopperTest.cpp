/*
 * Lets the autoplayer act in the level scene with a chosen balance and judges it by the list of
 * buttons it pressed and the money left. It steps before the input of each frame, so its presses
 * take effect through the user interface like a player's.
 */
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/meta/TowerUpgradeManager.h"
#include "game/drivers/AutoPlayer.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The autoplayer before a stage of the level scene, with money to spend.
class UpgradeShopperTest : public ::testing::Test {
protected:
    // Level and money are stored before the scene is loaded, so that it starts with them. The
    // autoplayer is held by reference and must outlive the frames.
    void Play(AutoPlayer& autoplayer, float money, int frames)
    {
        Progress::SetCurrentLevel(1);
        engine::Runtime::Instance().Store().SetFloat(CurrencySystem::MONEY, money);
        rt.Runtime().Scenes().LoadSceneNow("LevelScene");
        rt.Runtime().SetBeforeInput([&autoplayer](int64_t frame) { autoplayer.Step(frame); });
        rt.Frames(frames);
    }
    float Balance() { return rt.Active().FindObjectOfType<CurrencySystem>()->Money(); }
    // Whether any offered upgrade could still be bought with the balance.
    bool SomethingAffordable()
    {
        const auto* upgrades = rt.Active().FindObjectOfType<TowerUpgradeManager>(true);
        for (size_t i = 0; i < upgrades->Items().size(); ++i) {
            const UpgradeType* u = upgrades->Offered(static_cast<int32_t>(i));
            const int32_t level = engine::Runtime::Instance().Store().GetInt(Progress::LevelKey(u->StatMultiplier->GetTypeName()));
            // An upgrade at its highest level does not count, however cheap it is, since it can no
            // longer be bought.
            if (u->Cost <= Balance() && level < u->MaxLevel) return true;
        }
        return false;
    }
    static size_t Count(const std::vector<std::string>& presses, const std::string& prefix)
    {
        // rfind from position 0 can match only at the very start, so this tests for a prefix
        // without searching the rest of the string.
        return static_cast<size_t>(std::count_if(presses.begin(), presses.end(),
                                                 [&](const std::string& p) { return p.rfind(prefix, 0) == 0; }));
    }

    testing_support::GameTestRuntime rt;
};

} // namespace

TEST_F(UpgradeShopperTest, BeforeTheStartItBuysWhatTheMoneyPaysForThroughTheUpgradeList)
{
    AutoPlayer autoplayer(3);
    Play(autoplayer, 700.0f, 1500);
    const auto& presses = autoplayer.Presses();
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses.front(), "Upgrades") << "the marker on the button shows something can be bought";
    EXPECT_GE(Count(presses, TowerUpgradeManager::BUY_PREFIX), 2u);
    const auto close = std::find(presses.begin(), presses.end(), "Close");
    const auto start = std::find(presses.begin(), presses.end(), "Start");
    ASSERT_NE(close, presses.end());
    ASSERT_NE(start, presses.end());
    // Both iterators point into the same list and were checked against its end, so comparing them
    // compares the order of the first presses.
    EXPECT_LT(close, start) << "the list is closed before the towers are chosen and the stage starts";
    EXPECT_EQ(Count(presses, "Upgrades"), 1u) << "the list is opened once";
    EXPECT_LT(Balance(), 700.0f);
    // Together with the lower balance this shows that buying stopped for lack of money or of
    // levels, not early.
    EXPECT_FALSE(SomethingAffordable()) << "nothing left it could have bought";
}

TEST_F(UpgradeShopperTest, WithoutTheMoneyOrWhenPassiveItGoesStraightToTheTowers)
{
    const struct {
        float Money;
        AutoPlayer::Mode Mode;
    } cases[] = {{0.0f, AutoPlayer::Mode::ACTIVE}, {700.0f, AutoPlayer::Mode::PASSIVE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Money);
        AutoPlayer autoplayer(3, c.Mode);
        Play(autoplayer, c.Money, 600);
        const auto& presses = autoplayer.Presses();
        EXPECT_EQ(Count(presses, "Upgrades") + Count(presses, TowerUpgradeManager::BUY_PREFIX), 0u);
        EXPECT_NE(std::find(presses.begin(), presses.end(), "Start"), presses.end());
        // An exact comparison of floats is fine here, as an untouched balance is the very value
        // that was stored.
        EXPECT_EQ(Balance(), c.Money);
    }
}
