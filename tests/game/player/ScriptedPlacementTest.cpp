#include "engine/input/InputScript.h"
#include "game/meta/PlayerTowersManager.h"
#include "game/player/IdleState.h"
#include "game/player/InventoryStrip.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

const std::vector<std::string> FIELD = testing_support::PlayerFixture::OpenField(8, 5);

// The player of the game's own template with the level's controls (joystick and inventory
// strip), on a small field, played by an input script the way the executable plays one.
class ScriptedPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene& scene = rt.Scene();
        testing_support::MakeGameConfig(scene, rt.Dir(), 1.0f);
        scene.CreateObject("Systems").AddComponent<MovementSystem>();
        grid = std::make_unique<testing_support::GridFixture>(scene, FIELD);
        AssetDatabase& assets = rt.Runtime().Assets();
        Instantiate(assets.LoadTemplate("templates/ui/Controls.json"));
        GameObject& player = Instantiate(assets.LoadTemplate("templates/Player.json"));
        player.GetTransform().SetPosition(testing_support::GridFixture::Centre(grid->At(1, 2)));
        SetField(*player.GetComponent<PlayerParameters>(), "_mapHandler", grid->Map);
        inventory = player.GetComponent<PlayerInventory>();
        inventory->OnObjectPlaced.Add([this](WorldObject* w) { placed.emplace_back(w); });
        playerObject = &player;

        // The catalogue hands out one tower kind, a block costing 2 gems.
        GameObject& block = assets.TemplateStore().CreateObject("Block");
        block.SetLayer(Layers::NameToLayer("Tower"));
        block.AddComponent<BoxCollider>();
        auto* tower = block.AddComponent<WorldObject>();
        SetField(*tower, "_cost", 2);
        SetField(*tower, "_durability", 10.0f);
        SetField(*block.AddComponent<WorldObjectData>(), "_itemName", std::string("Block"));
        auto catalogue = std::make_shared<InventoryData>();
        catalogue->SetGroups({InventoryItemData({InventoryItem(tower)}, 1, 1)});
        GameObject& towers = scene.CreateObject("Towers");
        towers.SetActive(false);
        auto* manager = towers.AddComponent<PlayerTowersManager>();
        SetField(*manager, "_inventoryData", catalogue);
        SetField(*manager, "_playerInventory", inventory);
        towers.SetActive(true);
    }
    void TearDown() override { Input::SetScriptedJoystick(std::nullopt); }

    void Play(const std::string& events, int frames)
    {
        const auto file = rt.Dir().Write("script.json", "{\"events\": [" + events + "]}");
        script = InputScript::Load(file);
        rt.Runtime().SetBeforeInput([this](int64_t frame) { script.Apply(frame); });
        rt.Frames(frames);
    }
    bool ButtonLit() const { return InventoryStrip::instance && InventoryStrip::instance->Slots().at(0)->Usable(); }

    testing_support::GameTestRuntime rt;
    std::unique_ptr<testing_support::GridFixture> grid;
    GameObject* playerObject = nullptr;
    PlayerInventory* inventory = nullptr;
    std::vector<Ref<WorldObject>> placed;
    InputScript script;
};

} // namespace

TEST_F(ScriptedPlacementTest, WalkToACellTapTheItemLoseTheTowerAndGetTheGemsBack)
{
    // Walk right for 0.4 s (about two cells), let go, tap the block's button.
    Play(R"({"frame": 2, "joystick": [1, 0]}, {"frame": 26, "joystick": null}, {"frame": 40, "item": "Block"})", 42);
    EXPECT_EQ(inventory->Gems(), 0) << "the tap began a placement";
    EXPECT_FALSE(ButtonLit());
    rt.Frames(120); // the place animation, its step back and its end
    ASSERT_EQ(placed.size(), 1u);
    WorldObject& tower = *placed[0];
    ASSERT_NE(tower.Ground(), nullptr);
    const Vec2i cell = tower.Ground()->GridPosition;
    EXPECT_GE(cell.x, grid->At(2, 2).GridPosition.x) << "the player walked before placing";
    EXPECT_EQ(cell.y, grid->At(1, 2).GridPosition.y);
    EXPECT_FALSE(tower.Ground()->Trigger->Enabled());
    EXPECT_TRUE(playerObject->GetComponent<CharacterStateMachine>()->InIdle());
    const GroundObject* standing = grid->Map->GetGroundFromPosition(playerObject->GetTransform().Position());
    EXPECT_NE(standing, tower.Ground()) << "the player stepped off the tower's cell";

    // Crushed (as an essential crushes towers in its way): the price comes back.
    tower.SilentDestroy();
    EXPECT_EQ(inventory->Gems(), 2);
    EXPECT_TRUE(ButtonLit());
    EXPECT_TRUE(placed[0]->Ground()->Trigger->Enabled());
    rt.Frames(30);
    EXPECT_FALSE(placed[0]);
}

TEST_F(ScriptedPlacementTest, TheDigitKeyPlacesAndMobDamageRefunds)
{
    Play(R"({"frame": 2, "joystick": [0, 1]}, {"frame": 14, "joystick": null}, {"frame": 30, "key": "1"})", 150);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(inventory->Gems(), 0);
    placed[0]->DoDamage(4.0f);
    EXPECT_EQ(inventory->Gems(), 0);
    placed[0]->DoDamage(6.0f);
    EXPECT_EQ(inventory->Gems(), 2);
}
