#include "game/services/Progress.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(rt.Store().GetInt(Progress::VIBRATION, 7), 0);
    rt.Store().SetInt(Progress::VIBRATION, 2);
    EXPECT_FALSE(Progress::VibrationOn()) << "only 1 means on";
}

TEST(ProgressTest, CompositeKeysJoinTheirPartsWithoutSeparators)
{
    EXPECT_EQ(Progress::MultiplierName("Axe"), "TowerParamsMultiplierAxe");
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
    EXPECT_EQ(Progress::SplitInventory("Axe__Tesla_"), (std::vector<std::string>{"Axe", "", "Tesla", ""}));
    EXPECT_EQ(Progress::SplitInventory(""), (std::vector<std::string>{""}));
}
