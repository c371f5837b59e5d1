/*
 * Drives item taps through a player fixture and checks the purse, the strip of item buttons, the
 * cell's trigger and the built tower against each other. An accepted tap takes the price, closes
 * the cell and enters TargetingState; frames then pull the player onto the centre, where
 * PlacingState freezes it. The tests raise the two events of the place animation by hand: Teleport
 * lets the player leave the cell, and Animated builds the tower and fires OnObjectPlaced. Frames
 * have to run between these steps, because the pulls take several of them.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Canvas.h"
#include "game/mobs/MobCreator.h"
#include "game/player/IdleState.h"
#include "game/player/PlacingState.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/player/TargetingState.h"
#include "game/player/WalkState.h"
#include "game/ui/GlobalUI.h"
#include "game/widgets/PointerSystem.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::PlayerFixture;
using testing_support::SetField;

namespace {

// The tests place on columns 3 and 4 of row 2, which lie inside the field with free cells around
// them to step back onto.
const std::vector<std::string> FIELD = testing_support::PlayerFixture::OpenField(8, 5);

// Adds a HUD and a pointer system to the player fixture. Towers are collected in placed in the
// order they are built, so placed.size() also counts the finished placements.
class PlayerInventoryTest : public ::testing::Test {
protected:
    // Builds the HUD by hand and sets the fields of GlobalUI by name. This has to be done before a
    // test adds its first item, since the gem text and the strip are expected to follow the
    // inventory from then on.
    void SetUp() override
    {
        Scene& scene = f.rt.Scene();
        GameObject& hud = scene.CreateObject("Hud");
        hud.AddComponent<Canvas>();
        GameObject& gemsText = scene.CreateObject("Gems", &hud.GetTransform());
        gems = gemsText.AddComponent<Text>();
        auto* ui = hud.AddComponent<GlobalUI>();
        SetField(*ui, "_gemsCount", gems);
        GameObject& stripObject = scene.CreateObject("Strip", &hud.GetTransform());
        SetField(*ui, "_inventoryPanel", stripObject.AddComponent<UiRect>());
        SetField(*ui, "_itemUIPrefab",
                 f.rt.Runtime().Assets().LoadTemplate("templates/ui/HudItemUI.json").GetComponent<InventoryItemUI>());
        hudUI = ui;
        pointers = scene.CreateObject("Pointers").AddComponent<PointerSystem>();
        // A Ref is kept instead of the bare pointer, so a test can still ask whether a tower
        // exists after it has been destroyed.
        f.Inventory->OnObjectPlaced.Add([this](WorldObject* w) { placed.emplace_back(w); });
        // Some tests compare the whole list of pulses, so it starts empty, and vibration is
        // switched on for pulses to be recorded.
        engine::Runtime::Instance().Vibration().ClearPulses();
        GameConfig::SetVibration(true);
    }

    // Walks the player from one cell onto another (so it has come from somewhere) and lets go.
    void ArriveFrom(int fromC, int fromR, int c, int r)
    {
        // The cell visited first decides two things later: the player turns away from it while
        // placing, and steps back towards it on Teleport. The frames after each move let the
        // ground history take in the cell.
        f.StandOn(fromC, fromR);
        f.Frames(2);
        f.StandOn(c, r);
        f.Frames(2);
    }
    // An item brings its own price into the purse: after Item("Axe", 3) there are 3 gems, just
    // enough for one placement.
    void Item(const std::string& name, int32_t cost) { f.Inventory->AddItem(InventoryItem(&f.TowerTemplate(name, cost))); }
    bool SlotUsable(size_t i) const { return hudUI->ItemsUI().at(i)->Usable(); }
    // Runs frames until the place animation would end, then ends it.
    void FinishPlacing()
    {
        // The first 30 frames finish the pull onto the centre, the next 30 the step back. When no
        // placement is under way both events must do nothing, which the test of the dead player
        // relies on.
        f.Frames(30);
        f.PlaceEvents->Teleport();
        f.Frames(30);
        f.PlaceEvents->Animated();
        f.Frames(1);
    }

    // Declared first, so it is built before the members below and destroyed after them. The raw
    // pointers refer to components in its scene.
    PlayerFixture f{FIELD};
    Text* gems = nullptr;
    GlobalUI* hudUI = nullptr;
    PointerSystem* pointers = nullptr;
    std::vector<Ref<WorldObject>> placed;
};

} // namespace

TEST_F(PlayerInventoryTest, EachCarriedKindBringsItsPriceAndAStripButton)
{
    Item("Axe", 3);
    Item("Axe", 3);
    Item("Saw", 5);
    // 3 + 3 + 5. The second axe is not merged with the first: it adds its price again and gets a
    // slot of its own.
    EXPECT_EQ(f.Inventory->Gems(), 11);
    EXPECT_EQ(gems->Value, "11");
    ASSERT_EQ(hudUI->ItemsUI().size(), 3u);
    const std::string names[] = {"Axe", "Axe", "Saw"};
    for (size_t i = 0; i < 3; ++i) {
        const InventoryItemUI& slot = *hudUI->ItemsUI()[i];
        EXPECT_EQ(slot.GetGameObject().Name(), names[i]) << "named after its item";
        EXPECT_EQ(slot.Index(), static_cast<int32_t>(i));
        EXPECT_TRUE(slot.Usable());
    }
    EXPECT_EQ(hudUI->ItemsUI()[2]->GetGameObject().GetTransform().Find("Gem/Cost")->GetComponent<Text>()->Value, "5");
    // Gems that come without an item reach the text as well: 11 + 4 = 15.
    f.Inventory->AddGems(4);
    EXPECT_EQ(gems->Value, "15");
}

TEST_F(PlayerInventoryTest, APlacementTakesTheCellAndBuildsTheTowerWhenThePlaceAnimationEnds)
{
    Item("Axe", 3);
    // Coming from column 2 fixes both directions checked below: facing +X, then stepping back
    // towards -X.
    ArriveFrom(2, 2, 3, 2);
    GroundObject& cell = f.Grid->At(3, 2);
    // About 0.22 from the centre, so outside the 0.1 that counts as arrived. The tap therefore has
    // a real pull to make before the player freezes.
    f.Player->GetTransform().SetPosition(f.Cell(3, 2) + Vec3{0.2f, 0.0f, 0.1f});

    f.Inventory->ItemSelected(0);
    // No frame has run since the tap, so the price, the button, the trigger and the state must all
    // have changed inside ItemSelected.
    EXPECT_EQ(f.Inventory->Gems(), 0) << "paid when the placement begins";
    EXPECT_EQ(gems->Value, "0");
    EXPECT_FALSE(SlotUsable(0));
    EXPECT_FALSE(cell.Trigger->Enabled()) << "the cell is closed at once";
    EXPECT_TRUE(f.Anim->GetTrigger("Place"));
    EXPECT_TRUE(f.In<TargetingState>());
    EXPECT_TRUE(f.Inventory->IsPlacing());

    f.Frames(40);
    EXPECT_TRUE(f.In<PlacingState>()) << "frozen once pulled onto the centre";
    EXPECT_LE(Vec3::Distance(f.Position(), f.Cell(3, 2)), 0.1f);
    EXPECT_TRUE(placed.empty()) << "nothing stands before the animation ends";
    // Turned away from the cell it came from (which lies at -X): facing +X.
    EXPECT_GT(Vec3::Dot(f.Player->GetTransform().Forward(), Vec3::Right()), 0.95f);

    f.PlaceEvents->Teleport();
    f.Frames(3);
    // Three frames in, the pull is still under way, so just its direction and a minimum of 0.1 are
    // checked; the end position follows after 40 more.
    EXPECT_LT(f.Position().x, f.Cell(3, 2).x - 0.1f) << "a step back towards the cell it came from";
    f.Frames(40);
    EXPECT_TRUE(f.In<IdleState>()) << "pulled onto the neighbouring free cell, then idle";
    EXPECT_LE(Vec3::Distance(f.Position(), f.Cell(2, 2)), 0.1f);
    EXPECT_TRUE(placed.empty());

    // Drops the pulses recorded so far, so the list compared below holds just the one of 50 that
    // comes with the tower.
    engine::Runtime::Instance().Vibration().ClearPulses();
    f.PlaceEvents->Animated();
    f.Frames(1);
    ASSERT_EQ(placed.size(), 1u);
    WorldObject& tower = *placed[0];
    // The player stands on (2, 2) by now. The tower must still go to the cell that was closed at
    // the tap, not to the one under the player.
    EXPECT_EQ(tower.Ground(), &cell);
    EXPECT_EQ(tower.InventoryIndex(), 0);
    const Vec3 at = tower.GetTransform().Position();
    EXPECT_NEAR(at.x, f.Cell(3, 2).x, 1e-4f);
    EXPECT_NEAR(at.y, cell.MapObject->GetTransform().Position().y + 0.5f, 1e-4f) << "raised by half its height";
    EXPECT_NEAR(at.z, f.Cell(3, 2).z, 1e-4f);
    // A standing tower has one pointer, which goes away again when the tower is destroyed.
    EXPECT_EQ(pointers->Pointers().size(), 1u);
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), std::vector<int64_t>{50});
    EXPECT_FALSE(f.Inventory->IsPlacing());
}

TEST_F(PlayerInventoryTest, ADestroyedTowerRefundsItsPriceOpensItsCellAndItsButton)
{
    Item("Axe", 3);
    ArriveFrom(2, 2, 3, 2);
    f.Inventory->ItemSelected(0);
    FinishPlacing();
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_FALSE(SlotUsable(0));
    // Forgets the pulse of the building, so the 80 of the destruction stands alone in the
    // comparison.
    engine::Runtime::Instance().Vibration().ClearPulses();

    // 10 damage destroys this tower. The checks below run without a frame in between, so the
    // refund from 0 to 3 gems, the button and the trigger must be up to date when DoDamage
    // returns.
    placed[0]->DoDamage(10.0f);
    EXPECT_EQ(f.Inventory->Gems(), 3);
    EXPECT_EQ(gems->Value, "3");
    EXPECT_TRUE(SlotUsable(0));
    EXPECT_TRUE(f.Grid->At(3, 2).Trigger->Enabled());
    EXPECT_TRUE(pointers->Pointers().empty());
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), std::vector<int64_t>{80});

    // Taken back by the player (or crushed): the same refund.
    f.StandOn(3, 2);
    // Lets the player be noticed on the reopened cell before the second tap.
    f.Frames(2);
    f.Inventory->ItemSelected(0);
    FinishPlacing();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(f.Inventory->Gems(), 0);
    // The gems are back as soon as the call returns, while the object itself lives on for some
    // frames to shrink. That is why the Ref is checked only after 30 frames.
    f.Inventory->RemoveWorldObject(placed[1].Get(), 0);
    EXPECT_EQ(f.Inventory->Gems(), 3);
    f.Frames(30);
    EXPECT_FALSE(placed[1]) << "shrunk and gone";
}

TEST_F(PlayerInventoryTest, ButtonsFollowThePurseExactly)
{
    Item("Axe", 3);
    Item("Saw", 5);
    ASSERT_EQ(f.Inventory->Gems(), 8);
    ArriveFrom(2, 2, 3, 2);
    // 8 - 5 leaves 3, exactly the price of the axe, so this catches a comparison that asks for
    // more than the price instead of at least the price.
    f.Inventory->ItemSelected(1);
    EXPECT_EQ(f.Inventory->Gems(), 3);
    EXPECT_TRUE(SlotUsable(0)) << "3 gems pay for a price of 3";
    EXPECT_FALSE(SlotUsable(1));
}

TEST_F(PlayerInventoryTest, TapsThatCannotPlaceDoNothing)
{
    Item("Axe", 3);
    Item("Saw", 5);
    f.Inventory->AddGems(-5); // 3 left: the saw is too dear
    ArriveFrom(2, 2, 3, 2);
    const struct {
        const char* why;
        int32_t slot;
        std::function<void()> setUp;
    } cases[] = {
        {"too dear", 1, [] {}},
        {"no such slot", 7, [] {}},
        {"walking", 0, [this] { f.Machine->SwitchState<WalkState>(); }},
        {"placing", 0, [this] { f.Machine->SwitchState<PlacingState>(); }},
    };
    // Each case starts from idle, where a valid tap would be accepted. For the first two, then,
    // only the price or the slot number can be what stops the tap, and a state set by one case
    // does not reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        f.Machine->SwitchState<IdleState>();
        c.setUp();
        // Read after setUp, because a switch asked for from outside an update is made at once.
        BaseCharacterState* before = f.Machine->CurrentState();
        f.Inventory->ItemSelected(c.slot);
        EXPECT_EQ(f.Inventory->Gems(), 3);
        EXPECT_EQ(f.Machine->CurrentState(), before);
        EXPECT_TRUE(f.Grid->At(3, 2).Trigger->Enabled());
    }
}

TEST_F(PlayerInventoryTest, WithoutAFreeCellUnderThePlayerNothingIsPaidNorPlaced)
{
    Item("Axe", 3);
    ArriveFrom(2, 2, 3, 2);
    // A disabled trigger marks the cell as taken, and the lift of 2.5 keeps the player out of
    // reach of the neighbouring cells.
    f.Grid->At(3, 2).Trigger->SetEnabled(false);
    f.Player->GetTransform().SetPosition(f.Cell(3, 2) + Vec3{0.0f, 2.5f, 0.0f}); // in the air
    // Kinematic, so gravity does not bring the player back down to a free cell during the frames
    // below.
    f.Body->SetKinematic(true);
    f.Inventory->ItemSelected(0);
    // The tap still enters targeting here. With no cell found nothing is charged, and the state
    // falls back to idle within the next frames.
    EXPECT_TRUE(f.In<TargetingState>());
    EXPECT_EQ(f.Inventory->Gems(), 3);
    f.Frames(2);
    EXPECT_TRUE(f.In<IdleState>());
    EXPECT_TRUE(placed.empty());
}

TEST_F(PlayerInventoryTest, NothingIsPlacedNextToASpawner)
{
    Item("Axe", 3);
    ArriveFrom(2, 2, 3, 2);
    GameObject& spawner = f.rt.Scene().CreateObject("Spawner");
    // Kept inactive until its position, collider radius and MobCreator are set, so it appears in
    // the scene complete.
    spawner.SetActive(false);
    spawner.GetTransform().SetPosition(f.Position() + Vec3{0.2f, 0.0f, 0.0f});
    spawner.AddComponent<SphereCollider>()->SetRadius(0.05f);
    spawner.AddComponent<MobCreator>();
    spawner.SetActive(true);
    f.Inventory->ItemSelected(0);
    // Unlike the case without a free cell, the tap is refused before targeting even begins.
    EXPECT_TRUE(f.In<IdleState>()) << "not even a pull onto the cell";
    EXPECT_EQ(f.Inventory->Gems(), 3);
}

TEST_F(PlayerInventoryTest, ALevelsSpawnerKeepsTowersOffItsCellAndItsEdge)
{
    // The spawner of the levels, standing over its cell as the map puts it.
    const GameObject& piece = f.rt.Runtime().Assets().LoadTemplate("templates/Spawner.json");
    Instantiate(piece, f.Cell(3, 2) + Vec3{0.0f, 0.7f, 0.0f}, Quat::Identity());
    Item("Axe", 3);
    f.Frames(1);
    // The case that places comes last: it spends the only 3 gems and starts a placement, after
    // which no later case could show a refusal caused by the spawner.
    const struct {
        const char* where;
        Vec3 at;
        bool places;
    } cases[] = {
        {"on the spawner's cell", f.Cell(3, 2) + Vec3{0.2f, 0.0f, -0.1f}, false},
        {"on the next cell, within 0.3 of the spawner", f.Cell(4, 2) + Vec3{-0.25f, 0.0f, 0.0f}, false},
        {"in the middle of the next cell", f.Cell(4, 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        f.Machine->SwitchState<IdleState>();
        f.Player->GetTransform().SetPosition(c.at);
        // Lets the physics see the player at its new position before the tap looks for cells and
        // spawners around it.
        f.Frames(1);
        f.Inventory->ItemSelected(0);
        EXPECT_EQ(f.Inventory->IsPlacing(), c.places);
        EXPECT_EQ(f.Inventory->Gems(), c.places ? 0 : 3);
    }
}

TEST_F(PlayerInventoryTest, ASecondTapWhileBeingPulledOntoTheFirstCellIsIgnored)
{
    // Two axes bring 6 gems, so the second tap cannot fail for lack of money, and one paid price
    // leaves 3.
    Item("Axe", 3);
    Item("Axe", 3);
    ArriveFrom(2, 2, 3, 2);
    // Between two cells: the capsule overlaps both, so a second placement would find a cell.
    f.Player->GetTransform().SetPosition((f.Cell(3, 2) + f.Cell(4, 2)) * 0.5f + Vec3{-0.05f, 0.0f, 0.0f});
    // The shift of -0.05 puts the player nearer to (3, 2), which makes it certain which of the two
    // cells is taken.
    f.Inventory->ItemSelected(0);
    ASSERT_TRUE(f.In<TargetingState>());
    f.Inventory->ItemSelected(1);
    EXPECT_EQ(f.Inventory->Gems(), 3) << "one price paid";
    EXPECT_FALSE(f.Grid->At(3, 2).Trigger->Enabled());
    EXPECT_TRUE(f.Grid->At(4, 2).Trigger->Enabled()) << "the other cell stays free";
    f.Frames(40);
    // Animated is raised without a Teleport before it: the tower is built on its cell even if the
    // player has not stepped off.
    f.PlaceEvents->Animated();
    f.Frames(1);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->Ground(), &f.Grid->At(3, 2));
}

TEST_F(PlayerInventoryTest, WithNoOtherCellInItsHistoryThePlayerIsReleasedWithoutAStepBack)
{
    Item("Axe", 3);
    f.StandOn(3, 2);
    f.Frames(2); // only ever on this cell
    f.Inventory->ItemSelected(0);
    f.Frames(20);
    ASSERT_TRUE(f.In<PlacingState>());
    // No frame runs before the state is checked, so the event itself must lead out of
    // PlacingState; that state has no exit of its own.
    f.PlaceEvents->Teleport();
    EXPECT_TRUE(f.In<TargetingState>()) << "not frozen for good";
    f.Frames(60);
    EXPECT_TRUE(f.In<IdleState>());
    const GroundObject* standing = f.Grid->Map->GetGroundFromPosition(f.Position());
    EXPECT_NE(standing, &f.Grid->At(3, 2)) << "pulled off the taken cell onto a free neighbour";
    f.PlaceEvents->Animated();
    f.Frames(1);
    EXPECT_EQ(placed.size(), 1u);
}

TEST_F(PlayerInventoryTest, ADeadPlayerPlacesNothingAndStaysDead)
{
    // The player's own animator, so an item's tap could pull it out of the death pose.
    f.Anim->Controller = f.rt.Runtime().Assets().Load<AnimatorController>("anim/Player.json");
    // Run again by hand because the controller was exchanged on an animator that already existed.
    f.Anim->Awake();
    Item("Axe", 3);
    ArriveFrom(2, 2, 3, 2);
    auto& health = *f.Player->AddComponent<PlayerHealthHandler>();
    // Health equals the damage dealt below, so the blow takes it to exactly zero.
    SetField(health, "_health", 5.0f);
    f.Frames(1);
    health.DoDamage(5.0f, false);
    f.Frames(2);
    ASSERT_EQ(f.Anim->CurrentState(), "Dead");

    f.Inventory->ItemSelected(0);
    EXPECT_EQ(f.Inventory->Gems(), 3);
    EXPECT_FALSE(f.Inventory->IsPlacing());
    EXPECT_TRUE(f.Grid->At(3, 2).Trigger->Enabled());
    // Raises both animation events although no placement has begun. They must neither build a
    // tower nor wake the player.
    FinishPlacing();
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(f.Anim->CurrentState(), "Dead");
    f.Anim->SetTrigger("Place"); // nor does the place animation start from the death pose
    f.Frames(2);
    EXPECT_EQ(f.Anim->CurrentState(), "Dead");
}
