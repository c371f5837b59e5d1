#pragma once

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "game/player/IKController.h"
#include "game/player/InputSystem.h"
#include "game/util/MovementSystem.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <string>

namespace testing_support {

// A procedural body on a flat floor (its top at y = 0, on the ground layer), built from a small
// template: feet Foot0, Foot1, ... each with a child part, two arms (Arm0 to the left, Arm1 to
// the right), the walking gait (step length 0.5, height 0.3) and the running one (0.8, 0.2),
// the walking arm style and the running one. A joystick and the input system read the
// scripted stick. Frames are 0.02 s long, one physics step each. The body is made at `made`
// (by default with its feet on the floor).
class BodyFixture {
public:
    static constexpr float WALK_RADIUS = 0.5f;
    static constexpr float RUN_RADIUS = 0.8f;
    static constexpr float FRAME = 0.02f;

    explicit BodyFixture(int accuracy = 40, int feet = 2, engine::Vec3 made = {0.0f, 0.1f, 0.0f})
        : assets(dir.Path() / "assets")
    {
        engine::Input::SetScriptedJoystick(engine::Vec2{0.0f, 0.0f});
        engine::Scene& scene = rt.Scene();
        scene.CreateObject("Systems").AddComponent<game::MovementSystem>();
        engine::GameObject& input = scene.CreateObject("Input");
        auto* joystick = input.AddComponent<engine::Joystick>();
        auto* system = input.AddComponent<game::InputSystem>();
        SetField(*system, "joystick", joystick);
        engine::GameObject& floor = scene.CreateObject("Floor");
        floor.SetLayer(engine::Layers::NameToLayer("MapBlock"));
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.GetTransform().SetLocalScale({40.0f, 1.0f, 40.0f});
        floor.AddComponent<engine::BoxCollider>();

        dir.Write("assets/Body.json", Template(accuracy, feet, made));
        body = &scene.Instantiate(assets.LoadTemplate("Body.json"));
        ik = body->GetComponent<game::IKController>();
        rt.Frames(1, FRAME);
    }
    ~BodyFixture() { engine::Input::SetScriptedJoystick(std::nullopt); }

    engine::Transform& Body() const { return body->GetTransform(); }
    engine::Transform& Foot(size_t i) const { return *ik->Foot(i); }
    engine::Transform& Arm(size_t i) const { return *ik->Arm(i); }
    game::MovementSystem& Movement() const { return *game::MovementSystem::instance; }
    void Steps(int count) { rt.Frames(count, FRAME); }
    // Moves the body by `delta` before each of `count` physics steps.
    void Walk(engine::Vec3 delta, int count)
    {
        for (int i = 0; i < count; ++i) {
            Body().SetPosition(Body().Position() + delta);
            Steps(1);
        }
    }
    // The joystick as the next frames read it.
    void Stick(float h, float v)
    {
        engine::Input::SetScriptedJoystick(engine::Vec2{h, v});
        Steps(1);
    }

    TestRuntime rt;
    TempDir dir;
    engine::AssetDatabase assets;
    engine::GameObject* body = nullptr;
    game::IKController* ik = nullptr;

private:
    static std::string Template(int accuracy, int feet, engine::Vec3 made)
    {
        std::string foots, children;
        for (int i = 0; i < feet; ++i) {
            const std::string name = "Foot" + std::to_string(i);
            foots += std::string(i ? ", " : "") + "{\"id\": 1, \"path\": \"" + name + "\"}";
            children += "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(0.1f * static_cast<float>(i) - 0.05f) +
                        ", -0.1, 0], \"children\": [{\"name\": \"Part\", \"position\": [0, 0.05, 0]}]}, ";
        }
        const std::string position = std::to_string(made.x) + ", " + std::to_string(made.y) + ", " + std::to_string(made.z);
        return R"({"root": {"name": "Body", "id": 1, "position": [)" + position + R"(],
            "components": [
              {"type": "IKController", "fields": {"_body": {"id": 1, "path": "Torso"},
                 "_foots": [)" + foots + R"(],
                 "_arms": [{"id": 1, "path": "Arm0"}, {"id": 1, "path": "Arm1"}],
                 "_walkTypes": [10, 11], "_armTypes": [12, 13],
                 "_accuracy": )" + std::to_string(accuracy) + R"(, "_stepHeight": 0.5, "_mask": ["MapBlock"]}},
              {"type": "IKFootWalk", "id": 10, "fields": {"_stepHeight": 0.2, "_stepSpeed": 10, "_radiusStep": 0.5, "_height": 0.3}},
              {"type": "IKFootRun", "id": 11, "fields": {"_stepHeight": 0.3, "_stepSpeed": 12, "_radiusStep": 0.8, "_height": 0.2}},
              {"type": "IKArmWalk", "id": 12, "fields": {"_speed": 3, "_localPositionMoving": [0, 0.5, 0.2]}},
              {"type": "IKArmRun", "id": 13, "fields": {"_speed": 4, "_localPositionMoving": [0, 0.6, 0.3]}}
            ],
            "children": [)" + children + R"(
              {"name": "Torso", "position": [0, 0.5, 0]},
              {"name": "Arm0", "position": [-0.3, 0.4, 0], "rotation": [1, 180, 0]},
              {"name": "Arm1", "position": [0.3, 0.4, 0], "rotation": [1, 180, 0]}
            ]}})";
    }
};

} // namespace testing_support
