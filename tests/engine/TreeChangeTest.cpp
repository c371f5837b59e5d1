#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

// The scene tree may be changed from any callback: a component that reparents, switches off,
// destroys or creates objects while the scene is walking the tree must not make another
// component miss a callback, and must not leave an object that is neither alive nor gone.

namespace {

enum class Phase { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy };
enum class Change { Detach, Deactivate, Destroy, Create, DestroyParentThenDetach };

const char* NameOf(Phase p)
{
    static const char* names[] = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable",
                                  "OnDestroy"};
    return names[static_cast<int>(p)];
}

const char* NameOf(Change c)
{
    static const char* names[] = {"detaches itself", "switches itself off", "destroys itself", "creates a child",
                                  "destroys its parent and detaches its sibling"};
    return names[static_cast<int>(c)];
}

std::vector<std::string> g_heard;

// Records every callback under its label; in one phase it makes one change to the tree.
class TreeProbe : public Component {
    TW_COMPONENT(TreeProbe)
public:
    static inline std::string NextLabel = "probe";
    std::string Label = NextLabel;
    std::optional<Phase> ActIn;
    Change Act = Change::Detach;
    Ref<GameObject> Subject;
    Ref<GameObject> Parent;

    void Awake() override { Hear(Phase::Awake); }
    void OnEnable() override { Hear(Phase::OnEnable); }
    void Start() override { Hear(Phase::Start); }
    void FixedUpdate() override { Hear(Phase::FixedUpdate); }
    void Update() override { Hear(Phase::Update); }
    void LateUpdate() override { Hear(Phase::LateUpdate); }
    void OnDisable() override { Hear(Phase::OnDisable); }
    void OnDestroy() override { Hear(Phase::OnDestroy); }

private:
    void Hear(Phase phase)
    {
        g_heard.push_back(Label + "." + NameOf(phase));
        if (ActIn != phase || _done) return;
        _done = true;
        GameObject& subject = *Subject;
        switch (Act) {
        case Change::Detach: subject.GetTransform().SetParent(nullptr); break;
        case Change::Deactivate: subject.SetActive(false); break;
        case Change::Destroy: engine::Destroy(subject); break;
        case Change::Create: {
            NextLabel = "made";
            subject.GetScene().CreateObject("made", &subject.GetTransform()).AddComponent<TreeProbe>();
            break;
        }
        case Change::DestroyParentThenDetach:
            engine::Destroy(*Parent);
            subject.GetTransform().SetParent(nullptr);
            break;
        }
    }
    bool _done = false;
};
TW_REGISTER_COMPONENT(TreeProbe)

int Count(const std::string& call) { return static_cast<int>(std::count(g_heard.begin(), g_heard.end(), call)); }

// Every object still in the scene at a frame's end is alive: not waiting for a destruction
// that already ran, and (when active) with its probes awake, enabled and started.
void ExpectSound(const GameObject& object)
{
    EXPECT_FALSE(object.IsDestroyRequested()) << object.Name() << " outlived the destruction it was marked for";
    if (object.ActiveInHierarchy()) {
        std::vector<TreeProbe*> probes;
        object.GetComponents(probes);
        for (const TreeProbe* p : probes) {
            EXPECT_TRUE(p->IsActiveAndEnabled() && p->HasStarted()) << p->Label << " is active but not running";
        }
    }
    for (const Transform* child : object.GetTransform().Children()) ExpectSound(child->GetGameObject());
}

} // namespace

TEST(TreeChangeTest, ACallbackMayChangeTheTreeInAnyPhase)
{
    testing_support::TestRuntime rt;
    const Phase phases[] = {Phase::Awake,      Phase::OnEnable,   Phase::Start,     Phase::FixedUpdate,
                            Phase::Update,     Phase::LateUpdate, Phase::OnDisable, Phase::OnDestroy};
    const Change changes[] = {Change::Detach, Change::Deactivate, Change::Destroy, Change::Create,
                              Change::DestroyParentThenDetach};
    for (const Phase phase : phases) {
        for (const Change change : changes) {
            const bool dying = phase == Phase::OnDisable || phase == Phase::OnDestroy;
            // Destroying the parent is a change made from a running component.
            if (change == Change::DestroyParentThenDetach && (dying || phase == Phase::Awake || phase == Phase::OnEnable))
                continue;
            SCOPED_TRACE(std::string("b ") + NameOf(change) + " in " + NameOf(phase));
            g_heard.clear();
            Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Tree");

            // parent -> a, b, c, woken together so that a change in b's Awake or OnEnable
            // happens while the parent's children are being walked.
            GameObject& parent = scene.CreateObject("parent");
            parent.SetActive(false);
            std::vector<TreeProbe*> probes;
            for (const char* label : {"a", "b", "c"}) {
                TreeProbe::NextLabel = label;
                probes.push_back(scene.CreateObject(label, &parent.GetTransform()).AddComponent<TreeProbe>());
            }
            TreeProbe& actor = change == Change::DestroyParentThenDetach ? *probes[0] : *probes[1];
            actor.ActIn = phase;
            actor.Act = change;
            actor.Subject = &probes[1]->GetGameObject();
            actor.Parent = &parent;
            Ref<GameObject> parentRef(&parent);
            parent.SetActive(true);
            rt.Frames(2, 0.02f);
            if (dying && parentRef) engine::Destroy(*parentRef);
            rt.Frames(2, 0.02f);

            // The sibling after b heard the phase in which b changed the tree.
            if (change != Change::DestroyParentThenDetach) {
                EXPECT_GE(Count(std::string("c.") + NameOf(phase)), 1);
            }
            for (const GameObject* root : scene.Roots()) ExpectSound(*root);

            // Nothing is left behind that cannot be destroyed, and every probe that woke heard
            // its end once.
            for (GameObject* root : std::vector<GameObject*>(scene.Roots())) engine::Destroy(*root);
            rt.Frames(1, 0.02f);
            EXPECT_EQ(scene.ObjectCount(), 0u);
            for (const char* label : {"a", "b", "c", "made"}) {
                const std::string l = label;
                EXPECT_EQ(Count(l + ".Awake"), Count(l + ".OnDestroy")) << l;
                EXPECT_EQ(Count(l + ".OnEnable"), Count(l + ".OnDisable")) << l;
            }
        }
    }
}
