/*
 * Puts a small hand-made catalogue behind the towers panel and checks what clicks do to the
 * choice, the slots, the stored text and the player's inventory. SetUp builds the catalogue in the
 * template store, then the player, the HUD with its tutorial arrow, and the panel from its
 * template. A test sets the level and the stored choice first, offers towers by letter, and loads
 * the stored choice only after that, because names are matched against the towers on offer. The
 * choice reaches the inventory when it is applied or confirmed, not while panels are clicked.
 */
#include "engine/platform/SettingsStore.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/services/LevelIcon.h"
#include "game/services/Progress.h"
#include "game/map/MapHandler.h"
#include "game/flow/PlayerTowersManager.h"
#include "game/economy/TowerParamsMultiplier.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/mobs/MobCreator.h"
#include "game/player/PlayerInventory.h"
#include "game/ui/GlobalUI.h"
#include "game/world/DummyTower.h"
#include "game/world/TowerBase.h"
#include "game/world/TutorialObject.h"
#include "game/placeable/WorldObjectData.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// The game's towers panel over a catalogue of five towers A to E (gem costs 1 to 5), X, an
// entry that is not a tower, and K, a tower of a kind of its own (a dummy, gem cost 7); the
// player's inventory takes the choice.
class TowerSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cost rises for every name, X included, so X gets 6 and K gets 7; moving a name in
        // the list changes the gem sums the tests expect.
        int32_t cost = 1;
        for (const char* name : {"A", "B", "C", "D", "E", "X", "K"}) {
            GameObject& t = Store().CreateObject(name);
            const std::string kind = name;
            // The branches yield different component types; the result is held as WorldObject
            // because the cost field and the inventory item below work on that base.
            WorldObject* w = kind == "X"   ? t.AddComponent<WorldObject>()
                             : kind == "K" ? static_cast<WorldObject*>(t.AddComponent<DummyTower>())
                                           : t.AddComponent<TowerBase>();
            SetField(*w, "_cost", cost++);
            auto* data = t.AddComponent<WorldObjectData>();
            SetField(*data, "_itemName", std::string(name));
            auto sprite = std::make_shared<Sprite>();
            sprite->SetPath(name);
            SetField(*data, "_itemSprite", sprite);
            // The store key is the component's name followed by this text, so C's level is found
            // under TowerParamsMultiplierC.
            SetField(*t.AddComponent<TowerParamsMultiplier>(), "_specificKey", std::string(name));
            items[name] = InventoryItem(w);
        }
        GameObject& player = rt.Scene().CreateObject("Player");
        inventory = player.AddComponent<PlayerInventory>();
        GameObject& hud = rt.Scene().CreateObject("Hud");
        // The HUD stays off until the arrow field is filled, so GlobalUI is switched on with its
        // arrow already in place.
        hud.SetActive(false);
        arrow = &rt.Scene().CreateObject("Arrow", &hud.GetTransform());
        // Hidden from the start, so an arrow seen later was switched on by the code under test.
        arrow->SetActive(false);
        SetField(*hud.AddComponent<GlobalUI>(), "_tutorialArrow", arrow);
        hud.SetActive(true);
        panel = &Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/TowersPanel.json"));
        selection = panel->GetComponent<TowerSelectionManager>();
        // No frame has run since the panel was created, so the inventory is there before its first
        // one.
        SetField(*selection, "_playerInventory", inventory);
    }
    // Each letter is one catalogue name. A letter that SetUp did not create would quietly add an
    // empty item to the map. The frame at the end passes before a test reads the panels.
    void Offer(const std::string& names)
    {
        for (const char c : names) selection->AddItem(items[std::string(1, c)]);
        rt.Frames(1);
    }
    // The chosen towers, and what the slots show (each picture's path is its tower's name).
    std::string Chosen() const
    {
        std::string out;
        for (const auto& p : selection->SelectedItems()) out += p->GetItem().ItemName();
        return out;
    }
    std::string InSlots() const
    {
        std::string out;
        // Empty slots add nothing, so C and B read CB whether or not a gap lies between them; a
        // test that cares about a particular slot asks Empty() on it.
        for (const auto& slot : selection->Slots()) out += slot->Empty() ? "" : slot->Sprite()->Path();
        return out;
    }
    // Goes through the panels in their own order, not the order of choice: after choosing C, A, E
    // this gives ACE while Chosen gives CAE.
    std::string Taken() const
    {
        std::string out;
        for (const auto& p : selection->AvailableItems()) out += p->Taken() ? p->GetItem().ItemName() : "";
        return out;
    }
    std::string Marked() const
    {
        std::string out;
        for (const auto& p : selection->AvailableItems()) out += p->TutorialShown() ? p->GetItem().ItemName() : "";
        return out;
    }
    // The index counts panels from zero, and entries that are not towers have none: after offering
    // AXBC, index 1 is B.
    void ClickPanel(int32_t i) { selection->AvailableItems()[static_cast<size_t>(i)]->GetComponent<Button>()->Click(); }
    // The index is a place, not a tower: once an earlier tower is taken out, the same index
    // reaches the one that moved up.
    void ClickSlot(int32_t i) { selection->Slots()[static_cast<size_t>(i)]->GetComponent<Button>()->Click(); }
    // Reads the hint's own flag, which does not depend on whether its parents are active.
    bool HintShown() const { return panel->GetTransform().Find("Frame/AddHint")->GetGameObject().ActiveSelf(); }
    const GameObject& KeptNote() const { return panel->GetTransform().Find("Frame/KeptNote")->GetGameObject(); }
    // A stage layout with a tutorial mark that asks for the kind of tower `name`.
    void MarkFor(const std::string& name)
    {
        GameObject& level = rt.Scene().CreateObject("Level");
        GameObject& mark = rt.Scene().CreateObject("TutorialMark", &level.GetTransform());
        // The example is the component on the catalogue's own template object, so the mark and the
        // offered item refer to the same tower.
        mark.AddComponent<TutorialObject>()->SetTowerExample(
            items[name].ItemWorldObject()->GetGameObject().GetComponent<TowerBase>());
        GameObject& map = rt.Scene().CreateObject("Map");
        // As with the HUD, the map is off until its level parent is set, so the handler is
        // switched on with a stage to look at.
        map.SetActive(false);
        auto* handler = map.AddComponent<MapHandler>();
        handler->SetLevelParent(&level.GetTransform());
        map.SetActive(true);
        SetField(*selection, "_mapHandler", handler);
    }
    std::string Stored() { return rt.Store().GetString(Progress::INVENTORY); }
    // The scene that holds the templates; rt.Store() is the settings store, a different thing.
    Scene& Store() { return rt.Runtime().Assets().TemplateStore(); }

    // Declared first and so destroyed last: the items and raw pointers below refer to objects in
    // its scenes and own none of them.
    testing_support::GameTestRuntime rt;
    std::map<std::string, InventoryItem> items;
    PlayerInventory* inventory = nullptr;
    GameObject* arrow = nullptr;
    GameObject* panel = nullptr;
    TowerSelectionManager* selection = nullptr;
};

} // namespace

TEST_F(TowerSelectionTest, EveryUnlockedTowerGetsAPanelInCatalogueOrderButEntriesThatAreNotTowersDoNot)
{
    // Levels are stored from zero and shown from one: A and B have nothing stored and show 1,
    // while C's stored 2 shows 3.
    rt.Store().SetInt(Progress::LevelKey("TowerParamsMultiplierC"), 2);
    Offer("AXBC");
    // A wrong count ends the test here, before the loop indexes three panels.
    ASSERT_EQ(selection->AvailableItems().size(), 3u);
    const char* names[] = {"A", "B", "C"};
    const char* costs[] = {"1", "2", "3"};
    const char* levels[] = {"1", "1", "3"};
    for (size_t i = 0; i < 3; ++i) {
        const GameObject& p = selection->AvailableItems()[i]->GetGameObject();
        EXPECT_EQ(p.Name(), std::string("Choose") + names[i]);
        // The index counts panels, not catalogue entries: B has 1, although X stands between A and
        // B.
        EXPECT_EQ(selection->AvailableItems()[i]->Index(), static_cast<int32_t>(i));
        EXPECT_EQ(p.GetTransform().Find("Gem/Cost")->GetGameObject().GetComponent<Text>()->Value, costs[i]);
        EXPECT_EQ(p.GetTransform().Find("Level/Value")->GetGameObject().GetComponent<Text>()->Value, levels[i]);
    }
}

TEST_F(TowerSelectionTest, FourSlotsInTheOrderOfChoiceAFifthChangesNothingAndARemovalClosesTheGap)
{
    // Levels count from zero, so this is the second one, where the first-level tutorial plays no
    // part.
    Progress::SetCurrentLevel(1);
    Offer("ABCDE");
    ClickPanel(2);
    ClickPanel(0);
    ClickPanel(4);
    EXPECT_EQ(Chosen(), "CAE");
    EXPECT_EQ(InSlots(), "CAE");
    EXPECT_EQ(Taken(), "ACE");
    // B takes the fourth and last slot, so the click on D that follows finds no room.
    ClickPanel(1);
    ClickPanel(3);
    EXPECT_EQ(Chosen(), "CAEB") << "a fifth tower changes nothing";
    EXPECT_EQ(Taken(), "ABCE");

    // Clicking a chosen panel takes it out; the slot of the second moves the later ones up.
    ClickPanel(0);
    EXPECT_EQ(Chosen(), "CEB");
    // With A gone the slots hold C, E, B, so this takes E out and B moves into the second slot.
    ClickSlot(1);
    EXPECT_EQ(Chosen(), "CB");
    EXPECT_EQ(InSlots(), "CB");
    EXPECT_EQ(Taken(), "BC");
    EXPECT_TRUE(selection->Slots()[2]->Empty());
    ClickSlot(3); // an empty slot
    EXPECT_EQ(Chosen(), "CB");
}

TEST_F(TowerSelectionTest, TheStoredChoiceComesBackInPanelOrderWithoutNamesNoLongerAvailable)
{
    Progress::SetCurrentLevel(2);
    // Names are joined by underscores. Gone matches no offered tower and drops out, and C standing
    // before A does not matter, since restoring follows the panels.
    rt.Store().SetString(Progress::INVENTORY, "C_Gone_A");
    Offer("ABC");
    selection->LoadInventory();
    EXPECT_EQ(Chosen(), "AC");
    EXPECT_EQ(Taken(), "AC");
    EXPECT_EQ(InSlots(), "AC");
    EXPECT_EQ(Marked(), "") << "tutorial marks are for the first level only";
    // B is still not chosen, which on the first level would keep the hint up.
    EXPECT_FALSE(HintShown());

    ClickPanel(1);
    EXPECT_FALSE(arrow->ActiveSelf()) << "the arrow is for the first level only";
    selection->SaveInventory();
    // Saving follows the order of choice, so B, clicked last, comes last; panel order would give
    // A_B_C.
    EXPECT_EQ(Stored(), "A_C_B");
}

TEST_F(TowerSelectionTest, OnTheFirstLevelTheTowersNotChosenAreMarkedAndTheArrowShowsOnceAllAre)
{
    Progress::SetCurrentLevel(0);
    rt.Store().SetString(Progress::INVENTORY, "B");
    Offer("ABC");
    selection->LoadInventory();
    EXPECT_EQ(Marked(), "AC");
    EXPECT_TRUE(HintShown()) << "on the first level the hint stays until every tower is chosen";
    EXPECT_FALSE(arrow->ActiveSelf());
    ClickPanel(0);
    EXPECT_EQ(Marked(), "C") << "a click takes the mark away";
    // C is the last tower left, so the hint goes and the arrow comes.
    ClickPanel(2);
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(arrow->ActiveSelf());
    // The same panel again takes C out; the choice is incomplete once more, and arrow and hint
    // swap back.
    ClickPanel(2);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_TRUE(HintShown());
}

TEST_F(TowerSelectionTest, TheStartControlHandsTheChoiceToThePlayerOnceStoresItAndStartsTheStage)
{
    Progress::SetCurrentLevel(1);
    Offer("ABCD");
    int started = 0;
    // The listener holds a reference to a local counter, so nothing may raise OnStart after the
    // test body ends.
    selection->OnStart.AddListener([&] { ++started; });
    ClickPanel(3);
    ClickPanel(1);
    Button& start = *panel->GetTransform().Find("Frame/Start")->GetGameObject().GetComponent<Button>();
    start.Click();
    // The second click must find the choice already handed over; the item count, the gems and the
    // start count below would each show a repeat.
    start.Click();
    ASSERT_EQ(inventory->Items().size(), 2u);
    EXPECT_EQ(inventory->Items()[0].ItemName(), "D");
    EXPECT_EQ(inventory->Items()[1].ItemName(), "B");
    EXPECT_EQ(inventory->Gems(), 4 + 2) << "each carried kind brings the gems for one copy";
    EXPECT_EQ(Stored(), "D_B");
    EXPECT_EQ(started, 1);
}

TEST_F(TowerSelectionTest, ConfirmingAnEmptyChoiceStoresTheEmptyTextAndGivesNoTower)
{
    rt.Store().SetString(Progress::INVENTORY, "A");
    Offer("AB");
    // The stored A was never loaded, so the choice is empty; applying it overwrites A and keeps
    // the key instead of removing it.
    selection->ApplyInventory();
    EXPECT_TRUE(inventory->Items().empty());
    EXPECT_TRUE(rt.Store().HasKey(Progress::INVENTORY));
    EXPECT_EQ(Stored(), "");
}

TEST_F(TowerSelectionTest, WithATowersPanelTheCatalogueFeedsItAndOnlyTheConfirmationGivesTowers)
{
    auto catalogue = std::make_shared<InventoryData>();
    // A and B get panels. X is not a tower, and C, in the second group, is not offered at this
    // point, which leaves two.
    catalogue->SetGroups({InventoryItemData({items["A"], items["X"], items["B"]}, 1, 1),
                          InventoryItemData({items["C"]}, 1, 3)});
    GameObject& towers = rt.Scene().CreateObject("Towers");
    towers.SetActive(false);
    auto* manager = towers.AddComponent<PlayerTowersManager>();
    SetField(*manager, "_inventoryData", catalogue);
    SetField(*manager, "_towerSelectionManager", selection);
    SetField(*manager, "_playerInventory", inventory);
    towers.SetActive(true);
    rt.Frames(2);
    ASSERT_EQ(selection->AvailableItems().size(), 2u);
    EXPECT_TRUE(inventory->Items().empty());
    // X has no panel, so index 1 is B.
    ClickPanel(1);
    selection->Confirm();
    ASSERT_EQ(inventory->Items().size(), 1u);
    EXPECT_EQ(inventory->Items()[0].ItemName(), "B");
}

TEST_F(TowerSelectionTest, TheMobCardsShowEachKindOfTheStagesSpawnersOnceAndTheMapItsPicture)
{
    AssetDatabase& assets = rt.Runtime().Assets();
    GameObject& level = rt.Scene().CreateObject("Level");
    auto* icon = level.AddComponent<LevelIcon>();
    icon->LevelSprite = std::make_shared<Sprite>();
    icon->LevelSprite->SetPath("sprites/maps/Level1-1.png");
    const auto wave = [&](const char* mob) {
        WaveData w;
        w.CountMobs = 1;
        w.WaveDuration = 1;
        w.MobPrefab = &assets.LoadTemplate(mob);
        return w;
    };
    // Bat and Grunt appear under both spawners. Each kind keeps the place where it was first met,
    // which gives Grunt, Bat, Archer.
    const std::vector<std::vector<const char*>> spawners = {
        {"templates/mobs/Grunt.json", "templates/mobs/Bat.json"},
        {"templates/mobs/Bat.json", "templates/mobs/Archer.json", "templates/mobs/Grunt.json"}};
    for (const auto& mobs : spawners) {
        std::vector<WaveData> waves;
        for (const char* mob : mobs) waves.push_back(wave(mob));
        rt.Scene().CreateObject("Spawner", &level.GetTransform()).AddComponent<MobCreator>()->SetWaves(waves);
    }
    GameObject& map = rt.Scene().CreateObject("Map");
    map.SetActive(false);
    auto* handler = map.AddComponent<MapHandler>();
    handler->SetLevelParent(&level.GetTransform());
    map.SetActive(true);
    // Set before the panel's first frame; the cards and the picture are read after it.
    SetField(*selection, "_mapHandler", handler);
    rt.Frames(1);

    std::vector<std::string> names;
    for (const Transform* card : panel->GetTransform().Find("Frame/Mobs")->Children())
        names.push_back(card->Find("Name")->GetGameObject().GetComponent<Text>()->Value);
    EXPECT_EQ(names, (std::vector<std::string>{"Grunt", "Bat", "Archer"}));
    const GameObject& picture = panel->GetTransform().Find("Frame/MapFrame/Map")->GetGameObject();
    EXPECT_TRUE(picture.ActiveSelf());
    // Compares the sprite object itself, not its path.
    EXPECT_EQ(picture.GetComponent<Image>()->Picture, icon->LevelSprite);
}

TEST_F(TowerSelectionTest, TheTowerATutorialMarkNeedsIsAlwaysChosenTakesTheLastSlotAndTheNoteSaysWhy)
{
    Progress::SetCurrentLevel(0);
    // Four stored names already fill the slots, so K can only get in by pushing one out, and D is
    // the last.
    rt.Store().SetString(Progress::INVENTORY, "A_B_C_D");
    MarkFor("K");
    Offer("ABCDK");
    selection->LoadInventory();
    EXPECT_EQ(Chosen(), "ABCK") << "in place of the last of four others";
    EXPECT_EQ(InSlots(), "ABCK");
    EXPECT_EQ(Taken(), "ABCK");
    EXPECT_EQ(Marked(), "D");
    ASSERT_TRUE(KeptNote().ActiveSelf());
    EXPECT_EQ(KeptNote().GetComponent<Text>()->Value, "K stays: the mark on the map needs it");
    EXPECT_FALSE(HintShown()) << "the note takes the hint's place";

    // The fifth panel and the fourth slot both belong to K.
    ClickPanel(4);
    ClickSlot(3);
    EXPECT_EQ(Chosen(), "ABCK") << "neither its panel nor its slot lets it go";
    // Removing A moves K up to the third slot, and D then takes the freed fourth: K is held in the
    // choice, not in a fixed slot.
    ClickSlot(0);
    ClickPanel(3);
    EXPECT_EQ(Chosen(), "BCKD") << "the others come and go as before";
    selection->Confirm();
    ASSERT_EQ(inventory->Items().size(), 4u);
    EXPECT_EQ(inventory->Items()[2].ItemName(), "K");
    EXPECT_EQ(Stored(), "B_C_K_D");
}

TEST_F(TowerSelectionTest, AStartWithNothingChosenStillCarriesTheMarksTowerAndOnlyOnStagesWithAMark)
{
    Progress::SetCurrentLevel(0);
    rt.Store().SetString(Progress::INVENTORY, "");
    MarkFor("K");
    Offer("AK");
    selection->LoadInventory();
    EXPECT_EQ(Chosen(), "K");
    selection->Confirm();
    ASSERT_EQ(inventory->Items().size(), 1u);
    EXPECT_EQ(inventory->Items()[0].ItemName(), "K");
    // K costs 7, and one copy's worth of gems comes with it.
    EXPECT_EQ(inventory->Gems(), 7);
}

TEST_F(TowerSelectionTest, WithoutATutorialMarkNothingIsKept)
{
    Progress::SetCurrentLevel(0);
    // The same offer as in the test before but with no mark set up, so K is an ordinary tower
    // here.
    Offer("AK");
    selection->LoadInventory();
    EXPECT_EQ(Chosen(), "");
    EXPECT_FALSE(KeptNote().ActiveSelf());
    EXPECT_TRUE(HintShown());
    selection->Confirm();
    EXPECT_TRUE(inventory->Items().empty());
}
