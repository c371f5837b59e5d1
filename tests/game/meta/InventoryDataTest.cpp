/*
 * Checks which towers a campaign position unlocks, which one comes next and how far away it is.
 * The fixture builds small template objects and groups them into a catalogue, and the tests query
 * it by level and stage. A group's authored level and stage count from one, while the queries
 * count from zero; both reduce to one absolute index with five stages to a level. Later tests pass
 * a catalogue through PlayerTowersManager into a player's inventory and check the order of the
 * shipped data.
 */
#include "engine/platform/SettingsStore.h"
#include "game/services/Progress.h"
#include "game/economy/InventoryData.h"
#include "game/flow/PlayerTowersManager.h"
#include "game/player/PlayerInventory.h"
#include "game/world/TowerBase.h"
#include "game/placeable/WorldObjectData.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// The catalogue of the worked example: A and B at level 1 stage 1, C at level 1 stage 5 and
// D at level 2 stage 5 (unlock indices 0, 4 and 9); each template has its own picture.
class InventoryDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C", "D", "E", "X"}) {
            GameObject& t = rt.Runtime().Assets().TemplateStore().CreateObject(name);
            // X is a catalogue entry that is not a tower (the player's own upgrade).
            WorldObject* w = name == std::string("X") ? t.AddComponent<WorldObject>() : t.AddComponent<TowerBase>();
            // The same cost for each template lets the inventory test work out the gems as twice
            // the number of carried towers.
            SetField(*w, "_cost", 2);
            auto* data = t.AddComponent<WorldObjectData>();
            SetField(*data, "_itemName", std::string(name));
            auto sprite = std::make_shared<Sprite>();
            sprite->SetPath(std::string("sprites/") + name + ".png");
            SetField(*data, "_itemSprite", sprite);
            // Groups refer to templates by name through this map, so a name must be registered
            // here before Group() uses it.
            templates[name] = w;
        }
        data.SetGroups({Group({"A", "B"}, 1, 1), Group({"C"}, 1, 5), Group({"D"}, 2, 5)});
    }
    // Level and stage are one-based here: D's (2, 5) becomes (2 - 1) * 5 + (5 - 1) = 9.
    InventoryItemData Group(std::vector<std::string> names, int32_t level, int32_t stage)
    {
        std::vector<InventoryItem> items;
        for (const std::string& n : names) items.emplace_back(templates[n]);
        return {std::move(items), level, stage};
    }
    // Joining the names checks content and order in one comparison; "ABC" differs from "ACB".
    std::string Names(const std::vector<InventoryItem>& items) const
    {
        std::string out;
        for (const InventoryItem& i : items) out += i.ItemName();
        return out;
    }
    static std::string SpriteName(const std::shared_ptr<Sprite>& s) { return s ? s->Path() : "none"; }

    testing_support::GameTestRuntime rt;
    std::map<std::string, WorldObject*> templates;
    InventoryData data;
};

} // namespace

TEST_F(InventoryDataTest, ItemsUnlockByAbsoluteStageIndex)
{
    // The group's number is the absolute unlock index, not the authored level: C was given level
    // 1, stage 5.
    EXPECT_EQ(data.Groups()[1].GetLevelNumber(), 4);
    const struct {
        int32_t level, stage;
        const char* items;
        const char* item;
    } cases[] = {
        {0, 0, "AB", "A"}, {0, 2, "AB", "A"}, {0, 4, "ABC", "C"}, {1, 3, "ABC", "C"},
        {1, 4, "ABCD", "D"}, {0, 9, "ABCD", "D"}, // a stage past 4 counts into later levels
        {7, 2, "ABCD", "D"},
    };
    // A query's index is level * 5 + stage, so (1, 3) is 8, one short of D, and (1, 4) is 9, which
    // unlocks it. GetItems accumulates the groups reached so far, while GetItem gives the first
    // item of the latest one, hence "A" rather than "B" at the start.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "-" << c.stage);
        EXPECT_EQ(Names(data.GetItems(c.level, c.stage)), c.items);
        // Stops the test here on null, since the next line dereferences the pointer.
        ASSERT_NE(data.GetItem(c.level, c.stage), nullptr);
        EXPECT_EQ(data.GetItem(c.level, c.stage)->ItemName(), c.item);
    }
    // HasItems looks ahead: at index 8 D is still to come, at index 9 nothing is, although four
    // towers are unlocked.
    EXPECT_TRUE(data.HasItems(1, 3));
    EXPECT_FALSE(data.HasItems(1, 4));
}

TEST_F(InventoryDataTest, TheNextTowerIsShownUpToFiveStagesAhead)
{
    const struct {
        int32_t level, stage;
        const char* sprite;
        int32_t levelNumber, maxStage;
    } cases[] = {
        {0, 0, "sprites/C.png", 4, 4}, // from stage -1 on, the next index jumps to 4
        {0, 2, "sprites/C.png", 4, 5}, // C two stages ahead
        {0, 4, "sprites/D.png", 9, 5}, // D exactly five ahead
        {0, 3, "sprites/C.png", 4, 5},
        {1, 4, "none", 9, 0},          // past the last group
        {3, 0, "none", 9, 0},
    };
    // With no later group the level number stays at the last unlock index, 9, so it can't signal
    // the end; the missing sprite and a max stage of 0 do.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "-" << c.stage);
        EXPECT_EQ(SpriteName(data.GetItemSprite(c.level, c.stage)), c.sprite);
        EXPECT_EQ(data.GetLevelNumber(c.level, c.stage), c.levelNumber);
        EXPECT_EQ(data.GetMaxStage(c.level, c.stage), c.maxStage);
    }
    // Six stages ahead is too far.
    data.SetGroups({Group({"A"}, 1, 1), Group({"E"}, 2, 2)}); // unlock index 6
    EXPECT_EQ(SpriteName(data.GetItemSprite(0, 0)), "none");
    // One stage on, the distance is 6 - 1 = 5, which is still within the limit.
    EXPECT_EQ(SpriteName(data.GetItemSprite(0, 1)), "sprites/E.png");
}

TEST_F(InventoryDataTest, TheUnlockStepsCountFromTheLastUnlockToTheNextAcrossLevels)
{
    const struct {
        int32_t level, stage;
        int32_t done, between;
    } cases[] = {
        {0, 0, 0, 4}, // on A and B's unlock, C four stages away
        {0, 3, 3, 4}, // winning it completes C
        {0, 4, 0, 5}, // on C's unlock, D five away
        {1, 3, 4, 5}, // the next level's stages count on
        {1, 4, 0, 0}, // on the last unlock nothing comes later
        {3, 0, 6, 0},
    };
    // Done runs from the last unlock and Between spans that unlock and the next. (1, 3) is index
    // 8, so Done is 8 - 4 = 4 and Between is 9 - 4 = 5. Past the last group Done keeps growing, 15
    // - 9 = 6 for (3, 0), but Between is 0, so it must be checked before dividing by it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "-" << c.stage);
        const UnlockSteps steps = data.GetUnlockSteps(c.level, c.stage);
        EXPECT_EQ(steps.Done, c.done);
        EXPECT_EQ(steps.Between, c.between);
    }
    // Before the first group the steps count from the campaign's start.
    data.SetGroups({Group({"A"}, 1, 3)}); // unlock index 2
    EXPECT_EQ(data.GetUnlockSteps(0, 1).Done, 1);
    EXPECT_EQ(data.GetUnlockSteps(0, 1).Between, 2);
}

TEST_F(InventoryDataTest, BeforeTheFirstGroupThereIsNoItemButTheFirstGroupIsNext)
{
    data.SetGroups({Group({"A"}, 1, 3), Group({"B"}, 1, 4)}); // unlock indices 2 and 3
    EXPECT_TRUE(data.GetItems(0, 0).empty());
    EXPECT_EQ(data.GetItem(0, 0), nullptr);
    EXPECT_EQ(SpriteName(data.GetItemSprite(0, 0)), "sprites/A.png");
    // A catalogue without groups must answer with zeros and no sprite rather than fail.
    InventoryData empty;
    EXPECT_EQ(empty.GetLevelNumber(0, 0), 0);
    EXPECT_EQ(empty.GetMaxStage(0, 0), 0);
    EXPECT_EQ(SpriteName(empty.GetItemSprite(0, 0)), "none");
}

TEST_F(InventoryDataTest, WithoutATowersPanelTheManagerHandsTheFirstFourUnlockedTowersToThePlayer)
{
    auto catalogue = std::make_shared<InventoryData>();
    // X sits between two towers so that a carried "AB" proves it was skipped. The second group
    // raises the unlocked towers to five, one more than the player may carry, so E is left out.
    catalogue->SetGroups({Group({"A", "X", "B"}, 1, 1), Group({"C", "D", "E"}, 1, 3)});
    const struct {
        int32_t level, stage;
        const char* carried;
        bool hasTowers;
    } cases[] = {{0, 0, "AB", true}, {0, 2, "ABCD", false}, {4, 4, "ABCD", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "-" << c.stage);
        // Progress is shared state that outlives the objects of a case, so both values are set
        // before the manager becomes active.
        Progress::SetCurrentLevel(c.level);
        Progress::SetCurrentStage(c.stage);
        GameObject& player = rt.Scene().CreateObject("Player");
        auto* inventory = player.AddComponent<PlayerInventory>();
        GameObject& managerObject = rt.Scene().CreateObject("Towers");
        // Inactive until the catalogue and the inventory are assigned, so the manager doesn't
        // start without them.
        managerObject.SetActive(false);
        auto* manager = managerObject.AddComponent<PlayerTowersManager>();
        SetField(*manager, "_inventoryData", catalogue);
        SetField(*manager, "_playerInventory", inventory);
        managerObject.SetActive(true);
        rt.Frames(1);
        EXPECT_EQ(Names(inventory->Items()), c.carried);
        EXPECT_EQ(inventory->Gems(), 2 * static_cast<int32_t>(inventory->Items().size()));
        EXPECT_EQ(manager->HasTowers(c.level, c.stage), c.hasTowers);
        // Both objects go before the next case creates its own under the same names.
        Destroy(player);
        Destroy(managerObject);
    }
}
TEST(InventoryCatalogueTest, TheAuthoredCatalogueLoadsWithNamedItemsInUnlockOrder)
{
    testing_support::GameTestRuntime rt;
    const auto catalogue = rt.Runtime().Assets().Load<InventoryData>("data/InventoryData.json");
    ASSERT_FALSE(catalogue->Groups().empty());
    EXPECT_EQ(catalogue->Groups().front().GetLevelNumber(), 0) << "the first stage offers towers";
    // Starting at -1 lets index 0 pass the strict comparison, which also rejects two groups with
    // the same unlock index.
    int32_t last = -1;
    for (const InventoryItemData& group : catalogue->Groups()) {
        EXPECT_GT(group.GetLevelNumber(), last);
        last = group.GetLevelNumber();
        ASSERT_FALSE(group.GetItems().empty());
        for (const InventoryItem& item : group.GetItems()) {
            EXPECT_FALSE(item.ItemName().empty());
            EXPECT_EQ(item.ItemName().find('_'), std::string::npos);
        }
    }
}
