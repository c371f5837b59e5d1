/*
 * Checks how Progress reads and writes the player's store: defaults, limits, composed key names
 * and the inventory text. The static functions take no store argument; they work on the one of the
 * GameTestRuntime, which therefore has to be alive while they are called. Values are also read
 * through that store directly, to tell what is stored from what Progress makes of it.
 */
#include "engine/core/Log.h"
#include "game/services/Progress.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using game::Progress;

TEST(ProgressTest, FreshStoreReadsTheDefaults)
{
    testing_support::GameTestRuntime rt;
    EXPECT_EQ(Progress::CurrentLevel(), 0);
    EXPECT_EQ(Progress::CurrentStage(), 0);
    EXPECT_TRUE(Progress::VibrationOn());
    EXPECT_EQ(rt.Store().GetString(Progress::INVENTORY), "");
    EXPECT_FALSE(rt.Store().HasKey(Progress::NEW_GAME_PLUS));
    EXPECT_EQ(rt.Store().GetFloat(Progress::BEST_MOBS), 0.0f);
    Progress::SetCurrentLevel(4);
    Progress::SetVibration(false);
    EXPECT_EQ(rt.Store().GetInt(Progress::CURRENT_LEVEL), 4);
    // The fallback 7 shows that a 0 is really stored, since an absent key would read as 7.
    EXPECT_EQ(rt.Store().GetInt(Progress::VIBRATION, 7), 0);
    rt.Store().SetInt(Progress::VIBRATION, 2);
    EXPECT_FALSE(Progress::VibrationOn()) << "only 1 means on";
}

TEST(ProgressTest, ALevelOrStageTheGameDoesNotPlayReadsAsANewPlayersWithOneLogLine)
{
    std::vector<std::string> logged;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    engine::Log::SetSink([&logged](std::string_view line) { logged.emplace_back(line); });
    testing_support::GameTestRuntime rt;
    struct Case {
        const char* Key;
        int32_t Stored;
        int32_t Read;
    };
    // Equal Stored and Read values mark the accepted cases. MAX_LEVEL itself is still played,
    // while one more reads as 0.
    const Case cases[] = {
        {Progress::CURRENT_LEVEL, INT32_MAX, 0},     // its caption would count one past the int32 limit
        {Progress::CURRENT_LEVEL, -1, 0},            // would play nothing, for ever
        {Progress::CURRENT_LEVEL, Progress::MAX_LEVEL + 1, 0},
        {Progress::CURRENT_LEVEL, Progress::MAX_LEVEL, Progress::MAX_LEVEL},
        {Progress::CURRENT_STAGE, 5, 0},
        {Progress::CURRENT_STAGE, -2, 0},
        {Progress::CURRENT_STAGE, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Stored));
        // Lines from starting the runtime or from earlier cases must not count towards this one.
        logged.clear();
        rt.Store().SetInt(c.Key, c.Stored);
        // Turned into a std::string so that the text is compared and not the pointers.
        const bool level = std::string(c.Key) == Progress::CURRENT_LEVEL;
        for (int read = 0; read < 3; ++read) EXPECT_EQ(level ? Progress::CurrentLevel() : Progress::CurrentStage(), c.Read);
        // Three reads give one line. A different bad value under the same key is reported again,
        // as the three bad levels in the table show.
        EXPECT_EQ(logged.size(), c.Read == c.Stored ? 0u : 1u) << "told once, however often it is read";
        if (!logged.empty()) {
            EXPECT_NE(logged[0].find(std::to_string(c.Stored)), std::string::npos) << logged[0];
        }
        EXPECT_EQ(rt.Store().GetInt(c.Key), c.Stored) << "the store keeps what it holds";
    }
    engine::Log::SetSink({});
}

TEST(ProgressTest, CompositeKeysJoinTheirPartsWithoutSeparators)
{
    EXPECT_EQ(Progress::MultiplierName("Axe"), "TowerParamsMultiplierAxe");
    // The prefix goes before the full multiplier name, not before "Axe" alone.
    EXPECT_EQ(Progress::LevelKey(Progress::MultiplierName("Axe")), "LevelTowerParamsMultiplierAxe");
    EXPECT_EQ(Progress::CostKey("TowerParamsMultiplierAxe"), "CostTowerParamsMultiplierAxe");
    EXPECT_EQ(Progress::PurchasedKey("Skins", 12), "PurchasedSkins12");
    EXPECT_EQ(Progress::SelectedKey("Skins"), "SelectedSkins");
}

TEST(ProgressTest, InventoryJoinsNamesWithUnderscoresAndSplitsKeepingEmptyPieces)
{
    EXPECT_EQ(Progress::FormatInventory({"Axe", "Tesla", "Spike"}), "Axe_Tesla_Spike");
    EXPECT_EQ(Progress::FormatInventory({"Axe"}), "Axe");
    EXPECT_EQ(Progress::FormatInventory({}), "");
    EXPECT_EQ(Progress::SplitInventory("Axe_Tesla"), (std::vector<std::string>{"Axe", "Tesla"}));
    // Three underscores give four pieces, two of them empty.
    EXPECT_EQ(Progress::SplitInventory("Axe__Tesla_"), (std::vector<std::string>{"Axe", "", "Tesla", ""}));
    // An empty text gives one empty name, not an empty list, so an empty inventory does not
    // survive formatting and splitting unchanged.
    EXPECT_EQ(Progress::SplitInventory(""), (std::vector<std::string>{""}));
}
