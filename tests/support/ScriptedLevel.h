/*
 * Stands up a level from the game's own interface and player templates and drives it with scripted
 * input. The constructor wires grid, player and tower catalogue together without running a frame.
 * Play() then feeds events and advances time, after which a test looks at the position, the placed
 * objects or the inventory button.
 */
#pragma once

#include "engine/input/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/physics/Layers.h"
#include "game/flow/PlayerTowersManager.h"
#include "game/ui/GlobalUI.h"
#include "game/world/TowerBase.h"
#include "tests/support/PlayerFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The player of the game's own template with the level's controls (the joystick, and the
// HUD with its inventory strip) on a small field, carrying one tower kind (a block of 2 gems, handed out by a
// catalogue), played through its inputs the way the executable plays a level.
class ScriptedLevel {
public:
    // The field needs at least two columns and three rows, since the player starts at column 1,
    // row 2.
    explicit ScriptedLevel(const std::vector<std::string>& field = PlayerFixture::OpenField(8, 5))
    {
        engine::Scene& scene = rt.Scene();
        MakeGameConfig(scene, rt.Dir(), 1.0f);
        scene.CreateObject("Systems").AddComponent<game::MovementSystem>();
        grid = std::make_unique<GridFixture>(scene, field);
        engine::AssetDatabase& assets = rt.Runtime().Assets();
        engine::Instantiate(assets.LoadTemplate("templates/ui/Controls.json"));
        engine::Instantiate(assets.LoadTemplate("templates/ui/Hud.json"));
        engine::GameObject& player = engine::Instantiate(assets.LoadTemplate("templates/Player.json"));
        player.GetTransform().SetPosition(GridFixture::Centre(grid->At(1, 2)));
        // The grid is made by this fixture, so the player template cannot refer to it and gets the
        // map here.
        SetField(*player.GetComponent<game::PlayerParameters>(), "_mapHandler", grid->Map);
        inventory = player.GetComponent<game::PlayerInventory>();
        // Collects what the player places, in order, for tests to inspect.
        inventory->OnObjectPlaced.Add([this](game::WorldObject* w) { placed.emplace_back(w); });
        playerObject = &player;

        engine::GameObject& block = assets.TemplateStore().CreateObject("Block");
        block.SetLayer(engine::Layers::NameToLayer("Tower"));
        block.AddComponent<engine::BoxCollider>();
        auto* tower = block.AddComponent<game::TowerBase>();
        SetField(*tower, "_cost", 2);
        SetField(*tower, "_durability", 10.0f);
        SetField(*block.AddComponent<game::WorldObjectData>(), "_itemName", std::string("Block"));
        auto catalogue = std::make_shared<game::InventoryData>();
        catalogue->SetGroups({game::InventoryItemData({game::InventoryItem(tower)}, 1, 1)});
        engine::GameObject& towers = scene.CreateObject("Towers");
        // Inactive while its fields are set, so the manager wakes with both the catalogue and the
        // inventory in place.
        towers.SetActive(false);
        auto* manager = towers.AddComponent<game::PlayerTowersManager>();
        SetField(*manager, "_inventoryData", catalogue);
        SetField(*manager, "_playerInventory", inventory);
        towers.SetActive(true);
    }
    // Scripted input is static and would otherwise reach the next test.
    ~ScriptedLevel() { engine::Input::SetScriptedJoystick(std::nullopt); }

    // Plays the script of these events for `frames` frames.
    void Play(const std::string& events, int frames)
    {
        // Events are JSON objects separated by commas, without the surrounding brackets, which are
        // added here.
        const auto file = rt.Dir().Write("script.json", "{\"events\": [" + events + "]}");
        script = engine::InputScript::Load(file);
        // The hook stays installed after Play() returns and reads the script through this object,
        // which is why the script is a member and not a local.
        rt.Runtime().SetBeforeInput([this](int64_t frame) { script.Apply(frame); });
        rt.Frames(frames);
    }
    bool ButtonLit() const
    {
        // Looks at the first inventory slot only, and gives false while there is no HUD.
        return game::GlobalUI::instance && game::GlobalUI::instance->ItemsUI().at(0)->Usable();
    }
    engine::Vec3 Position() const { return playerObject->GetTransform().Position(); }

    // Declared first, so the scene outlives the grid and the references below.
    GameTestRuntime rt;
    std::unique_ptr<GridFixture> grid;
    engine::GameObject* playerObject = nullptr;
    game::PlayerInventory* inventory = nullptr;
    std::vector<engine::Ref<game::WorldObject>> placed;
    engine::InputScript script;
};

} // namespace testing_support
