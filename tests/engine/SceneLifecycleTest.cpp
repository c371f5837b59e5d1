/*
 * Checks the order and timing of component callbacks, deferred destruction, reparenting, component
 * lookup and copying of object trees. Recorder components append "label.callback" strings to one
 * global log, and the lifecycle tests compare that log with an exact expected sequence after
 * driving frames through the runtime. Each test starts with an empty log, a fresh runtime and its
 * scene. Many tests then run one frame and clear the log again, so that the callbacks of setting
 * up do not mix with those of the step being checked.
 */
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Global, so it outlives the components that write to it: OnDisable and OnDestroy entries can
// still be read once their object is gone.
std::vector<std::string> g_calls;
// Read by the initializer of Recorder::Label, so it must be set before the component is
// constructed. Setting Label on the returned component would be too late for Awake and OnEnable,
// which have already been logged by then.
std::string g_nextLabel = "r";

class Recorder : public Component {
    TW_COMPONENT(Recorder)
public:
    std::string Label = g_nextLabel;
    // Empty unless a test sets it, so Update normally destroys nothing.
    Ref<GameObject> DestroyOnUpdate;
    void Awake() override { g_calls.push_back(Label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Label + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(Label + ".OnDisable"); }
    void Start() override { g_calls.push_back(Label + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(Label + ".FixedUpdate"); }
    void Update() override
    {
        g_calls.push_back(Label + ".Update");
        // The check also ends the requests by itself: once the target is gone the Ref tests false,
        // and later updates skip the call.
        if (DestroyOnUpdate) Destroy(*DestroyOnUpdate);
    }
    void LateUpdate() override { g_calls.push_back(Label + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(Label + ".OnDestroy"); }
};
TW_REGISTER_COMPONENT(Recorder)

Recorder& AddRecorder(GameObject& o, const std::string& label)
{
    g_nextLabel = label;
    return *o.AddComponent<Recorder>();
}

class SceneLifecycleTest : public ::testing::Test {
protected:
    // The log is shared by all tests in the process, so entries from an earlier test would break
    // the exact comparisons.
    void SetUp() override { g_calls.clear(); }
    // Must stay declared before scene, whose initializer calls it: members are initialized in the
    // order of their declaration.
    testing_support::TestRuntime rt;
    Scene& scene = rt.Scene();
};

} // namespace

TEST_F(SceneLifecycleTest, FrameRunsPhasesInTreeOrder)
{
    GameObject& a = scene.CreateObject("a");
    GameObject& child = scene.CreateObject("child", &a.GetTransform());
    GameObject& b = scene.CreateObject("b");
    // Added out of tree order on purpose: b's first, then the child's, then a's.
    AddRecorder(b, "b");
    AddRecorder(child, "c");
    AddRecorder(a, "a");
    // On an active object, Awake and OnEnable run inside AddComponent, so the log follows the
    // order of adding and is complete before any frame has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable", "a.Awake",
                                                 "a.OnEnable"}));
    g_calls.clear();
    // A frame of 0.02 seconds holds exactly one fixed step here, so FixedUpdate shows up once for
    // each recorder.
    rt.Frames(1, 0.02f);
    // The two orders differ on purpose: Start follows the order of adding (b, c, a), while the
    // other phases walk the tree (a, c, b). Each phase finishes for all objects before the next
    // one begins.
    const std::vector<std::string> expected = {
        "b.Start", "c.Start", "a.Start",                   // in the order they became due
        "a.FixedUpdate", "c.FixedUpdate", "b.FixedUpdate", // tree order: a, its child, b
        "a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(SceneLifecycleTest, AnObjectMovedToTheFrontOfItsSiblingsIsWalkedFirst)
{
    GameObject& parent = scene.CreateObject("parent");
    GameObject& first = scene.CreateObject("first", &parent.GetTransform());
    GameObject& last = scene.CreateObject("last", &parent.GetTransform());
    GameObject& root = scene.CreateObject("root");
    AddRecorder(first, "f");
    AddRecorder(last, "l");
    AddRecorder(root, "r");
    // Uses up the Start calls and walks the tree once in its original order, so the second frame
    // shows whether the new order is picked up.
    rt.Frames(1, 0.02f);
    last.GetTransform().SetAsFirstSibling();
    // For an object without a parent, the siblings are the scene's roots, so this moves it in
    // front of "parent" in Roots().
    root.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(0), &last.GetTransform());
    EXPECT_EQ(parent.GetTransform().GetChild(1), &first.GetTransform());
    EXPECT_EQ(scene.Roots().front(), &root);
    g_calls.clear();
    // One millisecond is too short to bring on a fixed step, which leaves only Update and
    // LateUpdate to compare.
    rt.Frames(1, 0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "l.Update", "f.Update", "r.LateUpdate", "l.LateUpdate",
                                                 "f.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, DestructionWaitsForTheEndOfTheFrameAndTakesChildren)
{
    GameObject& killer = scene.CreateObject("killer");
    GameObject& victim = scene.CreateObject("victim");
    GameObject& child = scene.CreateObject("child", &victim.GetTransform());
    Recorder& k = AddRecorder(killer, "k");
    AddRecorder(victim, "v");
    AddRecorder(child, "c");
    // The objects are freed of their plain references' meaning once destruction runs, so their end
    // is checked through Refs taken beforehand.
    Ref<GameObject> victimRef(&victim);
    Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    rt.Frames(1, 0.02f);
    // Set only after the first frame; otherwise the killer would already ask for the destruction
    // in that frame's Update.
    k.DestroyOnUpdate = victimRef;
    g_calls.clear();
    rt.Frames(1, 0.01f); // no fixed step falls into this frame
    // Once destruction is asked for, the victim gets no more updates, but it exists until the
    // frame ends; then the tree is switched off, and then destroyed, parents first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k.Update", "k.LateUpdate", "v.OnDisable", "c.OnDisable",
                                                 "v.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRecorder);
    // Only the killer is left: the child was never destroyed by name, but went with its parent.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneLifecycleTest, RefStaysValidUntilTheDestructionTakesEffect)
{
    GameObject& o = scene.CreateObject("o");
    Ref<GameObject> ref(&o);
    // Only marks the object. Until the frame's end the Ref stays true and the object may still be
    // used, which is why reading o on the lines below is valid.
    Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o.IsDestroyRequested());
    rt.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(SceneLifecycleTest, DeactivationDisablesWithoutRepeatingAwakeOrStart)
{
    GameObject& parent = scene.CreateObject("p");
    GameObject& child = scene.CreateObject("c", &parent.GetTransform());
    AddRecorder(child, "c");
    rt.Frames(1, 0.01f);
    g_calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Switching off the parent changes only what the child inherits; its own flag stays set, so it
    // comes back by itself when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    rt.Frames(1, 0.01f);
    parent.SetActive(true);
    rt.Frames(1, 0.01f);
    // Three frames have run, but the first was cleared from the log and the second fell in the
    // inactive time and added nothing. A repeated Awake or Start would appear beside OnEnable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, ObjectMadeInactiveWakesOnlyWhenFirstActivated)
{
    GameObject& o = scene.CreateObject("o");
    // Has to come before the recorder is added, since adding it to an active object would wake it
    // at once.
    o.SetActive(false);
    AddRecorder(o, "o");
    rt.Frames(2, 0.01f);
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    // Waking happens inside SetActive, without a frame. Start is not in the list because it waits
    // for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
}

TEST_F(SceneLifecycleTest, ReparentingKeepsWorldPlacementWhenAsked)
{
    GameObject& parent = scene.CreateObject("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& o = scene.CreateObject("o");
    o.GetTransform().SetPosition({1, 2, 3});
    // With true the world placement is kept and the local values are recomputed: below a parent
    // scaled by 2, the local scale has to become 0.5 for the world scale to remain 1.
    o.GetTransform().SetParent(&parent.GetTransform(), true);
    const Vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(o.GetTransform().LossyScale().x, 1, 1e-5);

    GameObject& other = scene.CreateObject("q");
    other.GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local values are kept as they are, so the object moves in the world.
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    const Vec3 q = other.GetTransform().Position();
    // (1, 0, 0) scaled by 2 and turned 90 degrees about y lands at -z from the parent.
    EXPECT_NEAR(q.x, 10, 1e-4);
    EXPECT_NEAR(q.z, -2, 1e-4);
}

TEST_F(SceneLifecycleTest, FindsComponentsInChildrenActiveOrAll)
{
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("a", &root.GetTransform());
    GameObject& b = scene.CreateObject("b", &root.GetTransform());
    GameObject& bChild = scene.CreateObject("bc", &b.GetTransform());
    AddRecorder(a, "a");
    AddRecorder(bChild, "bc");
    b.SetActive(false);
    std::vector<Recorder*> active, all;
    // Without the second argument inactive objects are left out. "bc" is skipped although only its
    // parent b was switched off, because activity is judged through the hierarchy.
    root.GetComponentsInChildren<Recorder>(active);
    root.GetComponentsInChildren<Recorder>(all, true);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->Label, "a");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->Label, "bc");
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(b.GetComponentInChildren<Recorder>(true), nullptr);
    // The search upwards begins at the object itself, so its own Transform is found before that of
    // b.
    EXPECT_EQ(bChild.GetComponentInParent<Transform>(), &bChild.GetTransform());
    // The path starts below root and does not include root's own name. It also reaches objects
    // that are switched off, as b is here.
    EXPECT_EQ(root.GetTransform().Find("b/bc"), &bChild.GetTransform());
}

TEST_F(SceneLifecycleTest, InstantiateIntoTheCopiedTreeIsRefused)
{
    GameObject& original = scene.CreateObject("original");
    GameObject& child = scene.CreateObject("child", &original.GetTransform());
    GameObject& grandchild = scene.CreateObject("grandchild", &child.GetTransform());
    AddRecorder(grandchild, "g");
    // Covers the copied object itself as parent, and a parent one and two levels below it.
    for (GameObject* parent : {&original, &child, &grandchild}) {
        SCOPED_TRACE(parent->Name());
        const size_t before = scene.ObjectCount();
        try {
            Instantiate(original, &parent->GetTransform());
            ADD_FAILURE() << "the copy was made";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("original"), std::string::npos) << e.what();
        }
        // The refusal has to come before any object is created; a partly made copy would raise the
        // count.
        EXPECT_EQ(scene.ObjectCount(), before) << "nothing was made";
    }
    // Beside the original, or below one of its copies, is fine.
    GameObject& copy = Instantiate(original, nullptr);
    Instantiate(original, &copy.GetTransform());
    // Each tree has three objects: the original, the copy beside it and the copy below that copy
    // make 3 + 3 + 3 = 9.
    EXPECT_EQ(scene.ObjectCount(), 9u);
}

TEST_F(SceneLifecycleTest, ANewInstanceTakesOverFromTheOlderOne)
{
    // Both passes share one scene and objects of the first remain, but each pass has its own empty
    // instance Ref, so they do not affect each other.
    for (const OlderInstance older : {OlderInstance::Destroy, OlderInstance::Keep}) {
        SCOPED_TRACE(older == OlderInstance::Destroy ? "destroys the older" : "keeps the older");
        Ref<Recorder> instance;
        Recorder& first = AddRecorder(scene.CreateObject("first"), "first");
        ClaimInstance(instance, first, older);
        ClaimInstance(instance, first, older); // claiming again changes nothing
        Recorder& second = AddRecorder(scene.CreateObject("second"), "second");
        // Taken before the second claim, because afterwards the first recorder may be destroyed
        // and must not be reached through its plain reference.
        const Ref<Recorder> firstRef(&first);
        const Ref<GameObject> firstObject(&first.GetGameObject());
        ClaimInstance(instance, second, older);
        EXPECT_EQ(instance.Get(), &second);
        // The claim itself takes effect at once, as checked above, but the older component goes
        // only at the frame's end.
        rt.Frames(1);
        EXPECT_EQ(static_cast<bool>(firstRef), older == OlderInstance::Keep);
        EXPECT_TRUE(firstObject) << "only the component goes";
    }
}
