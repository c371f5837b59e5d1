#include "engine/core/Time.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
    TW_COMPONENT(Recorder)
public:
    std::string Label = "r";
    void Awake() override { g_calls.push_back(Label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Label + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(Label + ".OnDisable"); }
    void Start() override { g_calls.push_back(Label + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(Label + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(Label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(Label + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(Label + ".OnDestroy"); }
};
TW_REGISTER_COMPONENT(Recorder)

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Time::Reset();
        g_calls.clear();
        scene = &scenes.CreateEmptyScene("Test");
    }
    AssetDatabase assets{TIDEWELL_ASSETS_DIR};
    SceneManager scenes{assets};
    FrameLoop loop{scenes, nullptr};
    Scene* scene = nullptr;
};

Recorder& AddRecorder(GameObject& o, const std::string& label)
{
    auto* r = o.AddComponent<Recorder>();
    r->Label = label;
    return *r;
}

} // namespace

TEST_F(SceneLifecycleTest, FrameRunsPhasesInTreeOrder)
{
    GameObject& a = scene->CreateObject("a");
    GameObject& child = scene->CreateObject("child", &a.GetTransform());
    GameObject& b = scene->CreateObject("b");
    // Added out of tree order on purpose: b's first, then the child's, then a's.
    AddRecorder(b, "b");
    AddRecorder(child, "c");
    AddRecorder(a, "a");
    g_calls.clear();
    loop.Tick(0.02f);
    const std::vector<std::string> expected = {
        "b.Start", "c.Start", "a.Start",                         // in the order they became due
        "a.FixedUpdate", "c.FixedUpdate", "b.FixedUpdate",       // tree order: a, its child, b
        "a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}
