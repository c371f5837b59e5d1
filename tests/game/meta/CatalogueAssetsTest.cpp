/*
 * Checks the game's authored data files against each other instead of testing code on made-up
 * input. The catalogue, the upgrade list and the level list are loaded through the asset database,
 * and their entries are matched by the game object they refer to. A failure therefore usually
 * calls for a change in the data, and the messages name the file or the command to use.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/services/LevelData.h"
#include "game/services/LevelIcon.h"
#include "game/services/Progress.h"
#include "game/economy/InventoryData.h"
#include "game/economy/TowerParamsMultiplier.h"
#include "game/meta/UpgradeData.h"
#include "game/player/PlayerAttackSystem.h"
#include "game/world/TowerBase.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;
using namespace game;

namespace {

// The authored catalogue, upgrade list and level list fit together: what a new tower or a
// new stage needs besides its own files.
class CatalogueAssetsTest : public ::testing::Test {
protected:
    AssetDatabase& Assets() { return rt.Runtime().Assets(); }
    testing_support::GameTestRuntime rt;
};

// An item and its upgrade belong together when both refer to the same template object, so
// addresses are compared, not names. Neither a missing nor a doubled upgrade passes, since the
// count must be exactly 1.
TEST_F(CatalogueAssetsTest, EveryCatalogueItemHasItsUpgradeAndAPictureRenderedFromItsModel)
{
    const auto catalogue = Assets().Load<InventoryData>("data/InventoryData.json");
    const auto upgrades = Assets().Load<UpgradeData>("data/Upgrades.json");
    for (const InventoryItemData& group : catalogue->Groups()) {
        for (const InventoryItem& item : group.GetItems()) {
            SCOPED_TRACE(item.ItemName());
            const auto sprite = item.ItemSprite();
            ASSERT_NE(sprite, nullptr) << "run `tidewell icons` under xvfb-run to draw its picture";
            EXPECT_TRUE(std::filesystem::is_regular_file(Assets().Root() / sprite->Path()));
            int found = 0;
            // An upgrade without a multiplier adds 0, and the check comes first so that it is not
            // dereferenced.
            for (const UpgradeType& u : upgrades->Upgrades())
                found += u.StatMultiplier && &u.StatMultiplier->GetGameObject() == &item.ItemWorldObject()->GetGameObject();
            EXPECT_EQ(found, 1) << "one upgrade in data/Upgrades.json";
        }
    }
    const auto levels = Assets().Load<LevelData>("data/LevelData.json");
    for (int32_t level = 0; level < levels->CountLevels(); ++level) {
        // Each level has five stages, and each stage's layout needs its own picture.
        for (int32_t stage = 0; stage < 5; ++stage) {
            const GameObject* layout = levels->GetStage(level, stage);
            ASSERT_NE(layout, nullptr);
            const auto* icon = layout->GetComponent<LevelIcon>();
            EXPECT_TRUE(icon && icon->LevelSprite) << layout->Name() << " has no map picture; run `tidewell icons`";
        }
    }
}

TEST_F(CatalogueAssetsTest, NoUpgradeWaitsForALaterLevelThanItsItemsUnlock)
{
    // An upgrade hidden until a later level still counts for the "Upgrades" marker: a red dot
    // with nothing to buy.
    const auto catalogue = Assets().Load<InventoryData>("data/InventoryData.json");
    const auto upgrades = Assets().Load<UpgradeData>("data/Upgrades.json");
    for (const InventoryItemData& group : catalogue->Groups()) {
        // The group's number counts stages, five to a level, and the division rounds down: 7 gives
        // level index 1.
        const int32_t unlockLevel = group.GetLevelNumber() / 5;
        for (const InventoryItem& item : group.GetItems()) {
            for (const UpgradeType& u : upgrades->Upgrades()) {
                if (!u.StatMultiplier || &u.StatMultiplier->GetGameObject() != &item.ItemWorldObject()->GetGameObject())
                    continue;
                EXPECT_LE(u.RequiredPlayerLevel, unlockLevel)
                    << item.ItemName() << " unlocks on level index " << unlockLevel << " (data/Upgrades.json)";
            }
        }
    }
}

// The boomerang is sold like a tower but belongs to the player, so its entry must have a
// multiplier and no TowerBase.
TEST_F(CatalogueAssetsTest, ThePlayersAttackIsUpgradedThroughItsCatalogueEntry)
{
    const auto catalogue = Assets().Load<InventoryData>("data/InventoryData.json");
    // Kept in a local list because the pointer found below refers to one of its elements.
    const std::vector<InventoryItem> offered = catalogue->GetItems(0, 0);
    const InventoryItem* boomerang = nullptr;
    for (const InventoryItem& item : offered) {
        if (item.ItemName() == "Boomerang") boomerang = &item;
    }
    ASSERT_NE(boomerang, nullptr) << "offered from the first stage";
    EXPECT_EQ(boomerang->ItemWorldObject()->GetComponent<TowerBase>(), nullptr) << "it is no tower to choose";

    // The entry's multiplier is the player's: a raise bought through it reaches the attack of
    // the next player made.
    const GameObject& player = Assets().LoadTemplate("templates/Player.json");
    ASSERT_NE(boomerang->ItemMultiplier(), nullptr);
    // The same type on both sides is what links the entry to the player.
    EXPECT_EQ(boomerang->ItemMultiplier()->GetTypeName(), player.GetComponent<TowerParamsMultiplier>()->GetTypeName());
    // The raise comes before the player is instantiated, so the new player must pick it up when
    // made: 1 + 0.4 = 1.4.
    boomerang->ItemMultiplier()->IncreaseBy(0.4f, "");
    GameObject& made = Instantiate(player);
    EXPECT_FLOAT_EQ(made.GetComponent<TowerParamsMultiplier>()->Multiplier(), 1.4f);
}

} // namespace
