#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

// Each update phase calls only the components whose type overrides its method, and calls
// them in the order a walk over every component of the tree would.

namespace {

std::vector<std::string> g_calls;

// Records the update methods its subclass overrides under its label.
class Probe : public Component {
public:
    std::string Label;
    void Reflect(Fields& f) override { f("Label", Label); }

protected:
    void Hear(const char* phase) { g_calls.push_back(Label + "." + phase); }
};

class UpdateOnly : public Probe {
    TW_COMPONENT(UpdateOnly)
public:
    std::function<void()> OnUpdate;
    void Update() override
    {
        Hear("Update");
        if (OnUpdate) OnUpdate();
    }
};
TW_REGISTER_COMPONENT(UpdateOnly)

class FixedOnly : public Probe {
    TW_COMPONENT(FixedOnly)
    // Private on purpose: an override the registry cannot name from outside still counts.
    void FixedUpdate() override { Hear("FixedUpdate"); }
};
TW_REGISTER_COMPONENT(FixedOnly)

class LateOnly : public Probe {
    TW_COMPONENT(LateOnly)
public:
    void LateUpdate() override { Hear("LateUpdate"); }
};
TW_REGISTER_COMPONENT(LateOnly)

class EveryPhase : public Probe {
    TW_COMPONENT(EveryPhase)
public:
    void FixedUpdate() override { Hear("FixedUpdate"); }
    void Update() override { Hear("Update"); }
    void LateUpdate() override { Hear("LateUpdate"); }
};
TW_REGISTER_COMPONENT(EveryPhase)

// Runs, but has no work in any update phase.
class Inert : public Probe {
    TW_COMPONENT(Inert)
public:
    void Start() override { Hear("Start"); }
};
TW_REGISTER_COMPONENT(Inert)

// Update from its base, FixedUpdate of its own.
class InheritsUpdate : public UpdateOnly {
    TW_COMPONENT(InheritsUpdate)
public:
    void FixedUpdate() override { Hear("FixedUpdate"); }
};
TW_REGISTER_COMPONENT(InheritsUpdate)

// Not registered itself: it reports its base's type, which has no LateUpdate.
class UnregisteredLate : public UpdateOnly {
public:
    void LateUpdate() override { Hear("LateUpdate"); }
};

enum class Kind { UpdateOnly, FixedOnly, LateOnly, EveryPhase, Inert, InheritsUpdate, UnregisteredLate, Mesh };
constexpr int KIND_COUNT = 8;

// What each kind is heard in, and whether its class registered its own type: the scene
// cannot know what a class that did not overrides, so it walks that one in every phase.
struct KindInfo {
    bool Fixed, Frame, Late, Registered;
};
constexpr KindInfo KINDS[KIND_COUNT] = {
    {false, true, false, true},  {true, false, false, true}, {false, false, true, true},
    {true, true, true, true},    {false, false, false, true}, {true, true, false, true},
    {false, true, true, false}, {false, false, false, true},
};

Component* Add(GameObject& o, Kind kind, const std::string& label)
{
    Component* c = nullptr;
    switch (kind) {
    case Kind::UpdateOnly: c = o.AddComponent<UpdateOnly>(); break;
    case Kind::FixedOnly: c = o.AddComponent<FixedOnly>(); break;
    case Kind::LateOnly: c = o.AddComponent<LateOnly>(); break;
    case Kind::EveryPhase: c = o.AddComponent<EveryPhase>(); break;
    case Kind::Inert: c = o.AddComponent<Inert>(); break;
    case Kind::InheritsUpdate: c = o.AddComponent<InheritsUpdate>(); break;
    case Kind::UnregisteredLate: c = o.AddComponent<UnregisteredLate>(); break;
    case Kind::Mesh: return o.AddComponent<MeshRenderer>();
    }
    static_cast<Probe*>(c)->Label = label;
    return c;
}

Kind KindOf(const Component& c)
{
    if (dynamic_cast<const UnregisteredLate*>(&c)) return Kind::UnregisteredLate;
    if (dynamic_cast<const InheritsUpdate*>(&c)) return Kind::InheritsUpdate;
    if (dynamic_cast<const UpdateOnly*>(&c)) return Kind::UpdateOnly;
    if (dynamic_cast<const FixedOnly*>(&c)) return Kind::FixedOnly;
    if (dynamic_cast<const LateOnly*>(&c)) return Kind::LateOnly;
    if (dynamic_cast<const EveryPhase*>(&c)) return Kind::EveryPhase;
    if (dynamic_cast<const Inert*>(&c)) return Kind::Inert;
    return Kind::Mesh;
}

bool Hears(Kind kind, const std::string& phase)
{
    const KindInfo& k = KINDS[static_cast<int>(kind)];
    return phase == "FixedUpdate" ? k.Fixed : phase == "Update" ? k.Frame : k.Late;
}

// The old dispatch: every component of the tree, depth first, called in every phase; only
// the overrides leave a trace. Also counts the components the phase has to walk.
void FullWalk(const GameObject& o, const std::string& phase, std::vector<std::string>& heard, size_t& walked)
{
    for (const auto& c : o.Components()) {
        const Kind kind = KindOf(*c);
        const bool hears = Hears(kind, phase);
        if (hears || !KINDS[static_cast<int>(kind)].Registered) ++walked;
        if (hears && c->IsActiveAndEnabled() && c->HasStarted())
            heard.push_back(static_cast<Probe&>(*c).Label + "." + phase);
    }
    for (const Transform* child : o.GetTransform().Children()) FullWalk(child->GetGameObject(), phase, heard, walked);
}

std::vector<std::string> CallsIn(const std::string& phase)
{
    std::vector<std::string> out;
    for (const std::string& call : g_calls) {
        if (call.size() > phase.size() && call.compare(call.size() - phase.size(), phase.size(), phase) == 0 &&
            call[call.size() - phase.size() - 1] == '.')
            out.push_back(call);
    }
    return out;
}

// One frame with one fixed step, checked phase by phase against the full walk of the tree
// as it stands after the frame (nothing in it changes the tree).
void ExpectFrameMatchesFullWalk(testing_support::TestRuntime& rt, Scene& scene)
{
    rt.Frames(1, 0.02f);
    const Scene::PhaseLengths lengths = scene.UpdatePhaseLengths();
    for (const std::string phase : {"FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(phase);
        std::vector<std::string> expected;
        size_t walked = 0;
        for (const GameObject* root : scene.Roots()) FullWalk(*root, phase, expected, walked);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(CallsIn(phase), expected);
        const size_t length = phase == "FixedUpdate" ? lengths.FixedUpdate
                              : phase == "Update"    ? lengths.Update
                                                     : lengths.LateUpdate;
        EXPECT_EQ(length, walked) << "the phase walks components with nothing to do in it";
    }
    g_calls.clear();
}

class UpdatePhaseTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    testing_support::TestRuntime rt;
    Scene& scene = rt.Scene();
};

} // namespace

TEST_F(UpdatePhaseTest, TypesKnowTheUpdatesTheyOverride)
{
    struct Case {
        const TypeInfo& Type;
        UpdatePhases Expected;
    };
    const Case cases[] = {
        {UpdateOnly::StaticType(), PHASE_UPDATE},
        {FixedOnly::StaticType(), PHASE_FIXED_UPDATE},
        {LateOnly::StaticType(), PHASE_LATE_UPDATE},
        {EveryPhase::StaticType(), ALL_PHASES},
        {Inert::StaticType(), 0},
        {InheritsUpdate::StaticType(), PHASE_FIXED_UPDATE | PHASE_UPDATE},
        {Transform::StaticType(), 0},
        {MeshRenderer::StaticType(), 0},
        {Animator::StaticType(), PHASE_UPDATE},
        {Canvas::StaticType(), PHASE_LATE_UPDATE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Type.Phases, c.Expected) << c.Type.Name;
}

TEST_F(UpdatePhaseTest, PhasesCallOnlyTheirOverridesInTreeOrder)
{
    // A seeded tree of every kind mixed: nested objects, some switched off, some probes
    // disabled, objects with nothing to run, and plenty of renderers in between.
    Random random(7);
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    auto pick = [&random](size_t count) { return static_cast<size_t>(random.Range(0, static_cast<int32_t>(count))); };
    for (int i = 0; i < 60; ++i) {
        Transform* parent = nullptr;
        if (!objects.empty() && random.Range(0, 4) != 0) parent = &objects[pick(objects.size())]->GetTransform();
        GameObject& o = scene.CreateObject(std::to_string(i), parent);
        const int count = random.Range(0, 4);
        for (int k = 0; k < count; ++k) {
            const auto kind = static_cast<Kind>(random.Range(0, KIND_COUNT));
            components.push_back(Add(o, kind, o.Name() + '/' + std::to_string(k)));
        }
        objects.push_back(&o);
    }
    for (int i = 0; i < 6; ++i) objects[pick(objects.size())]->SetActive(false);
    for (int i = 0; i < 10; ++i) components[pick(components.size())]->SetEnabled(false);
    rt.Frames(1, 0.02f); // every Start
    g_calls.clear();
    ExpectFrameMatchesFullWalk(rt, scene);

    // The tree changed between frames: a subtree moved, one destroyed, one copied (each with
    // probes of its own), a probe added to an object that had nothing to run and one taken
    // off another.
    auto withProbes = [&objects](size_t from) {
        while (objects[from]->Components().size() == 1) ++from;
        return objects[from];
    };
    withProbes(40)->GetTransform().SetParent(&objects[0]->GetTransform());
    Destroy(*withProbes(12));
    Instantiate(*withProbes(5));
    const auto bare = std::find_if(objects.begin(), objects.end(),
                                   [](const GameObject* o) { return o->ActiveInHierarchy() && o->Components().size() == 1; });
    ASSERT_NE(bare, objects.end());
    Add(**bare, Kind::LateOnly, "added");
    for (Component* c : components) {
        if (KindOf(*c) == Kind::EveryPhase && !c->GetGameObject().IsDestroyRequested()) {
            Destroy(*c);
            break;
        }
    }
    rt.Frames(1, 0.02f); // the destruction, then Start of what was made
    g_calls.clear();
    ExpectFrameMatchesFullWalk(rt, scene);
}

TEST_F(UpdatePhaseTest, EachPhaseFollowsTheTreeAsItBegins)
{
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    Add(a, Kind::LateOnly, "a");
    Add(b, Kind::LateOnly, "b");
    auto* mover = static_cast<UpdateOnly*>(Add(scene.CreateObject("mover"), Kind::UpdateOnly, "mover"));
    rt.Frames(1);
    EXPECT_EQ(CallsIn("LateUpdate"), (std::vector<std::string>{"a.LateUpdate", "b.LateUpdate"}));

    // Moving a below b in an Update puts it after b for that frame's LateUpdate.
    Ref<GameObject> aRef(&a), bRef(&b);
    mover->OnUpdate = [aRef, bRef] {
        if (aRef->GetTransform().Parent() == nullptr) aRef->GetTransform().SetParent(&bRef->GetTransform());
    };
    g_calls.clear();
    rt.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"mover.Update", "b.LateUpdate", "a.LateUpdate"}));
}

TEST_F(UpdatePhaseTest, AskingForTheLengthsInsideAPhaseLeavesItsWalkAlone)
{
    std::vector<UpdateOnly*> probes;
    for (const char* label : {"x", "y", "z"})
        probes.push_back(static_cast<UpdateOnly*>(Add(scene.CreateObject(label), Kind::UpdateOnly, label)));
    rt.Frames(1);
    // x makes a probe below itself, ahead of y and z in the tree, and asks.
    GameObject& x = probes[0]->GetGameObject();
    probes[0]->OnUpdate = [&x] {
        if (!x.GetTransform().Children().empty()) return;
        Add(x.GetScene().CreateObject("made", &x.GetTransform()), Kind::UpdateOnly, "made");
        EXPECT_EQ(x.GetScene().UpdatePhaseLengths().Update, 3u);
    };
    g_calls.clear();
    rt.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Update", "y.Update", "z.Update"}));
    EXPECT_EQ(scene.UpdatePhaseLengths().Update, 4u);
}
