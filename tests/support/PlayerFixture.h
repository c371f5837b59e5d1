/*
 * Sets up a player level in code and steers it through the scripted joystick. The constructor
 * builds configuration, input, grid and player in that order, then runs one frame, so a test
 * begins with a level already started. Push() and Release() only set the stick; nothing moves
 * until Frames() runs. The scripted stick and the pointer flag are static state shared between
 * fixtures, so one is cleared on teardown and the other on setup.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/GameConfig.h"
#include "engine/content/AssetDatabase.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/GroundChecker.h"
#include "game/player/InputSystem.h"
#include "game/player/PlaceAnimHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInventory.h"
#include "game/player/PlayerParameters.h"
#include "game/widgets/Pointer.h"
#include "game/util/MovementSystem.h"
#include "game/placeable/WorldObject.h"
#include "game/placeable/WorldObjectData.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/GridFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A level for player tests: a grid from a picture (see GridFixture), the movement system,
// the tuning, an on-screen joystick with its input system, and a player built in code the
// way the player template is (speed 5, turn rate 10), standing on a cell. The joystick is
// steered as scripts steer it.
class PlayerFixture {
public:
    // Written into the controller's startSpeedMoving, so tests can compare movement with the same
    // number the player uses.
    static constexpr float SPEED = 5.0f;

    // An open field of `width` x `height` cells for the grid picture.
    static std::vector<std::string> OpenField(int width, int height)
    {
        // One string per row: OpenField(3, 2) gives {"...", "..."}.
        return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    }

    // The picture needs a cell at column 1, row 1, because the player is first placed there.
    explicit PlayerFixture(const std::vector<std::string>& rows, float attackRange = 3.0f, float attackDamage = 5.0f)
    {
        engine::Scene& scene = rt.Scene();
        // The tuning is written as a data file and loaded through an asset database, so it passes
        // through the same reading code as other assets. std::to_string keeps six decimals: 3.0f
        // becomes 3.000000, and anything finer is rounded away.
        rt.Dir().Write("assets/data/Props.json", "{\"type\": \"GameProperties\", \"fields\": {\"_playerAttackRange\": " +
                                                     std::to_string(attackRange) + ", \"_playerAttackDamage\": " +
                                                     std::to_string(attackDamage) + "}}");
        engine::AssetDatabase props(rt.Dir().Path() / "assets");
        scene.CreateObject("Config").AddComponent<game::GameConfig>()->SetProperties(
            props.Load<game::GameProperties>("data/Props.json"));
        engine::GameObject& systems = scene.CreateObject("Systems");
        Movement = systems.AddComponent<game::MovementSystem>();
        engine::GameObject& input = scene.CreateObject("Input");
        Stick = input.AddComponent<engine::Joystick>();
        Input = input.AddComponent<game::InputSystem>();
        SetField(*Input, "joystick", Stick);
        // The joystick's press and release reach the input system, as the scene wires them.
        engine::Ref<game::InputSystem> inputRef(Input);
        // The listener holds a Ref and tests it on each call, so a press that arrives after the
        // input system is gone does nothing instead of using a dead pointer.
        Stick->OnPress.AddListener([inputRef]() {
            if (inputRef) inputRef->PointerDown();
        });
        Stick->OnRelease.AddListener([inputRef]() {
            if (inputRef) inputRef->PointerUp();
        });
        // The flag is static and outlives the fixture that raised it. It is lowered before the
        // first frame, so this player does not start in the middle of a drag.
        if (game::InputSystem::GetPointerDrag()) Input->PointerUp(); // a flag left by an earlier test
        // Must come before BuildPlayer, which takes both the starting position and the map from
        // the grid.
        Grid = std::make_unique<GridFixture>(scene, rows);
        BuildPlayer(scene);
        rt.Frames(1);
    }

    // The scripted stick is static, so without this the next test would inherit the last push.
    // Passing nullopt removes the script, whereas Release() keeps one that holds the stick at the
    // centre.
    ~PlayerFixture() { engine::Input::SetScriptedJoystick(std::nullopt); }

    // Takes the column and row of the picture through Grid->At, not the map's own cell indices.
    engine::Vec3 Cell(int c, int r) { return GridFixture::Centre(Grid->At(c, r)); }
    // Puts the player on a cell of the picture, feet on the ground.
    void StandOn(int c, int r)
    {
        Player->GetTransform().SetPosition(Cell(c, r));
        // Clears leftover speed, so a fall or run from before the move does not carry on from the
        // new cell.
        Body->SetVelocity({});
    }
    engine::Vec3 Position() const { return Player->GetTransform().Position(); }

    // The value holds over all following frames until the next Push() or Release().
    void Push(float h, float v) { engine::Input::SetScriptedJoystick(engine::Vec2{h, v}); }
    void Release() { engine::Input::SetScriptedJoystick(engine::Vec2{0.0f, 0.0f}); }
    void Frames(int count) { rt.Frames(count); }

    // Tells whether the state machine is currently in state T. A state derived from T counts too,
    // and having no current state gives false.
    template <class T>
    bool In() const
    {
        return dynamic_cast<T*>(Machine->CurrentState()) != nullptr;
    }

    // A placeable template in the template store: a unit box of the given gem price with a
    // name, a screen-edge pointer and a durability of 10.
    game::WorldObject& TowerTemplate(const std::string& name, int32_t cost)
    {
        // Made in the template store, so the result is something to place or hand out, not an
        // object standing in the level.
        engine::GameObject& t = rt.Runtime().Assets().TemplateStore().CreateObject(name);
        t.SetLayer(engine::Layers::NameToLayer("Tower"));
        t.AddComponent<engine::BoxCollider>();
        auto& tower = *t.AddComponent<game::WorldObject>();
        SetField(tower, "_cost", cost);
        SetField(tower, "_durability", 10.0f);
        auto* data = t.AddComponent<game::WorldObjectData>();
        SetField(*data, "_itemName", std::string(name));
        t.AddComponent<game::Pointer>();
        return tower;
    }

    // Comes first so that it outlives the grid at teardown. The raw pointers below refer to
    // components owned by the scene and are set during construction.
    GameTestRuntime rt;
    std::unique_ptr<GridFixture> Grid;
    game::MovementSystem* Movement = nullptr;
    engine::Joystick* Stick = nullptr;
    game::InputSystem* Input = nullptr;
    engine::GameObject* Player = nullptr;
    engine::Rigidbody* Body = nullptr;
    engine::CapsuleCollider* Capsule = nullptr;
    engine::Animator* Anim = nullptr;
    game::PlayerParameters* Params = nullptr;
    game::PlayerController* Controller = nullptr;
    game::CharacterStateMachine* Machine = nullptr;
    game::GroundChecker* Ground = nullptr;
    game::PlayerInventory* Inventory = nullptr;
    game::PlaceAnimHandler* PlaceEvents = nullptr;

private:
    // Keeps the player inactive until the components are wired to each other, so none of them
    // wakes with an empty reference. Needs Grid to exist.
    void BuildPlayer(engine::Scene& scene)
    {
        engine::GameObject& p = scene.CreateObject("Player");
        p.SetActive(false);
        p.SetLayer(engine::Layers::NameToLayer("Player"));
        p.GetTransform().SetPosition(Cell(1, 1));
        Body = p.AddComponent<engine::Rigidbody>();
        // Keeps collisions from tipping the capsule over; turning is left to the controller.
        Body->SetFreezeRotation(true);
        Capsule = p.AddComponent<engine::CapsuleCollider>();
        Capsule->SetRadius(0.35f);
        Capsule->SetHeight(1.5f);
        // Measured end to end, the capsule's lower end is at 0.76 - 0.75 = 0.01 above the object's
        // origin. The origin is thus at the feet, which is why StandOn() can use a cell's position
        // unchanged.
        Capsule->SetCenter({0.0f, 0.76f, 0.0f});
        Params = p.AddComponent<game::PlayerParameters>();
        Controller = p.AddComponent<game::PlayerController>();
        SetField(*Controller, "startSpeedMoving", SPEED);
        SetField(*Controller, "startSpeedRotation", 10.0f);
        Machine = p.AddComponent<game::CharacterStateMachine>();
        Ground = p.AddComponent<game::GroundChecker>();
        Inventory = p.AddComponent<game::PlayerInventory>();
        engine::GameObject& model = scene.CreateObject("Model", &p.GetTransform());
        Anim = model.AddComponent<engine::Animator>();
        // Sits on the model next to the animator, not on the player's root object.
        PlaceEvents = model.AddComponent<game::PlaceAnimHandler>();
        SetField(*Params, "_rigidbody", Body);
        SetField(*Params, "_animator", Anim);
        // The cast makes SetField receive a BaseController pointer instead of the derived type.
        SetField(*Params, "_controller", static_cast<game::BaseController*>(Controller));
        SetField(*Params, "_collider", Capsule);
        SetField(*Params, "_inventory", Inventory);
        SetField(*Params, "_mapHandler", Grid->Map);
        SetField(*Machine, "_playerParameters", Params);
        SetField(*Inventory, "_playerParameters", Params);
        SetField(*PlaceEvents, "_playerParameters", Params);
        p.SetActive(true);
        Player = &p;
    }
};

} // namespace testing_support
