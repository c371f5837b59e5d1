// A program on the headless core alone (engine_headless: no render, UI, input or platform):
// that it links shows the lower floors stand without the upper ones; that it runs shows they
// work so. It builds an empty scene on the project's physics settings, runs frames in which
// a routine moves a box, and asks a ray for the box where the routine left it.
#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <cstdio>

using namespace engine;

namespace {

class Pusher final : public Component {
    TW_COMPONENT(Pusher)
public:
    void Start() override { StartRoutine(Push()); }

private:
    Routine Push()
    {
        for (int step = 0; step < 10; ++step) {
            GetTransform().SetPosition(GetTransform().Position() + Vec3{1.0f, 0.0f, 0.0f});
            co_await NextFrame{};
        }
    }
};
TW_REGISTER_COMPONENT(Pusher)

} // namespace

int main()
{
    AssetDatabase assets(TIDEWELL_ASSETS_DIR);
    PhysicsWorld physics;
    LoadPhysicsSettings(assets, "physics.json", &physics);
    SceneManager scenes(assets);
    scenes.SetChangeListener(&physics);
    FrameLoop loop(scenes, [&physics](float dt) { physics.Step(dt); });
    GameObject& box = scenes.CreateEmptyScene("Headless").CreateObject("Box");
    box.AddComponent<BoxCollider>();
    box.AddComponent<Pusher>();
    for (int frame = 0; frame < 20; ++frame) loop.Tick(1.0f / 60.0f);

    RaycastHit hit;
    const bool found = Physics::Raycast(Vec3{10.0f, 5.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, hit);
    if (!found || hit.HitCollider != box.GetComponent<BoxCollider>()) {
        std::fprintf(stderr, "headless core: the ray missed the box the routine moved to x = 10\n");
        return 1;
    }
    return 0;
}
