#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

// The scene keeps its phase lists in step with a changing tree instead of listing the whole
// tree again. Long random runs of every kind of change, made between phases and from inside
// them, must leave the lists exactly as a walk of the tree would build them, and the phase
// must call its components in tree order.

namespace {

std::vector<const Component*> g_updates;
std::function<void(Component&)> g_inUpdate;

class ListedUpdate final : public Component {
    TW_COMPONENT(ListedUpdate)
public:
    void Update() override
    {
        g_updates.push_back(this);
        if (g_inUpdate) g_inUpdate(*this);
    }
};
TW_REGISTER_COMPONENT(ListedUpdate)

class ListedStepAndLate final : public Component {
    TW_COMPONENT(ListedStepAndLate)
public:
    void FixedUpdate() override {}
    void LateUpdate() override {}
};
TW_REGISTER_COMPONENT(ListedStepAndLate)

class ListedQuiet final : public Component {
    TW_COMPONENT(ListedQuiet)
};
TW_REGISTER_COMPONENT(ListedQuiet)

// Random changes to one scene's tree, each of the kinds the game makes.
class TreeShaker {
public:
    TreeShaker(Scene& scene, uint64_t seed) : _scene(scene), _random(seed) {}

    void Change()
    {
        // Copies of copies grow the tree fast: past a size it only shrinks.
        if (_scene.ObjectCount() > MAX_OBJECTS) {
            if (GameObject* o = Pick()) _scene.Destroy(*o);
            return;
        }
        switch (_random.Range(0, 10)) {
        case 0: Track(AddParts(_scene.CreateObject("Root"))); break;
        case 1:
            if (GameObject* parent = Pick()) Track(AddParts(_scene.CreateObject("Child", &parent->GetTransform())));
            break;
        case 2: Copy(); break;
        case 3:
            if (GameObject* o = Pick()) AddPart(*o);
            break;
        case 4:
            if (GameObject* o = Pick()) _scene.Destroy(*o);
            break;
        case 5: DestroyPart(); break;
        case 6: Move(); break;
        case 7:
            if (GameObject* o = Pick()) o->GetTransform().SetAsFirstSibling();
            break;
        case 8:
            if (GameObject* o = Pick()) o->SetActive(!o->ActiveSelf());
            break;
        default:
            // A burst of new roots, some below each other, as a wave of mobs.
            for (int i = _random.Range(1, 40); i > 0; --i) Track(AddParts(_scene.CreateObject("Mob")));
            break;
        }
    }

    // Many roots at once: more joins than the scene follows one by one.
    void Burst(int count)
    {
        for (int i = 0; i < count; ++i) Track(AddParts(_scene.CreateObject("Wave")));
    }

    GameObject* Pick()
    {
        for (int tries = 0; tries < 8 && !_objects.empty(); ++tries) {
            const size_t i = static_cast<size_t>(_random.Range(0, static_cast<int32_t>(_objects.size())));
            if (GameObject* o = _objects[i].Get()) return o;
            _objects[i] = _objects.back();
            _objects.pop_back();
        }
        return nullptr;
    }

private:
    static constexpr size_t MAX_OBJECTS = 600;

    void Track(GameObject& o) { _objects.emplace_back(&o); }

    GameObject& AddParts(GameObject& o)
    {
        for (int i = _random.Range(0, 3); i > 0; --i) AddPart(o);
        return o;
    }

    void AddPart(GameObject& o)
    {
        switch (_random.Range(0, 3)) {
        case 0: o.AddComponent<ListedUpdate>(); break;
        case 1: o.AddComponent<ListedStepAndLate>(); break;
        default: o.AddComponent<ListedQuiet>(); break;
        }
    }

    void Copy()
    {
        GameObject* original = Pick();
        GameObject* parent = Pick();
        if (!original) return;
        if (parent && parent->GetTransform().IsChildOf(original->GetTransform())) parent = nullptr;
        Track(_scene.Instantiate(*original, parent ? &parent->GetTransform() : nullptr));
    }

    void DestroyPart()
    {
        GameObject* o = Pick();
        if (!o || o->Components().size() < 2) return;
        const size_t i = static_cast<size_t>(_random.Range(1, static_cast<int32_t>(o->Components().size())));
        _scene.Destroy(*o->Components()[i]);
    }

    void Move()
    {
        GameObject* o = Pick();
        GameObject* parent = Pick();
        if (!o) return;
        if (parent && parent->GetTransform().IsChildOf(o->GetTransform())) parent = nullptr;
        o->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, _random.Range(0, 2) == 0);
    }

    Scene& _scene;
    Random _random;
    std::vector<Ref<GameObject>> _objects;
};

void CollectUpdates(const GameObject& o, std::vector<const Component*>& out)
{
    for (const auto& c : o.Components()) {
        if (dynamic_cast<const ListedUpdate*>(c.get()) && c->HasStarted() && c->IsActiveAndEnabled() &&
            !c->IsDestroyRequested() && !o.IsDestroyRequested())
            out.push_back(c.get());
    }
    for (const Transform* child : o.GetTransform().Children()) CollectUpdates(child->GetGameObject(), out);
}

// The Update calls a phase owes, in tree order, for a tree left alone during the phase.
std::vector<const Component*> UpdatesOwed(const Scene& scene)
{
    std::vector<const Component*> out;
    for (const GameObject* root : scene.Roots()) CollectUpdates(*root, out);
    return out;
}

// One frame's phases; the lists are compared with a walk of the tree whenever they follow a
// change, and the Update calls with the tree when `calm` keeps the phase from changing it.
void Frame(Scene& scene, bool calm)
{
    scene.RunPendingStarts();
    const std::vector<const Component*> owed = UpdatesOwed(scene);
    g_updates.clear();
    scene.RunFixedUpdate();
    scene.RunUpdate();
    scene.RunLateUpdate();
    if (calm) {
        ASSERT_EQ(g_updates, owed);
    }
    scene.ProcessDestroyed();
}

// A scene whose lists are checked against the tree's each time they follow a change.
struct CheckedScene {
    testing_support::TestRuntime Runtime;
    engine::Scene& Tree = Runtime.Scene();
    CheckedScene() { Tree.SetCheckPhaseLists(true); }
    ~CheckedScene() { g_inUpdate = nullptr; }
};

TEST(PhaseListChangeTest, ListsFollowRandomChangesBetweenPhases)
{
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        CheckedScene checked;
        Scene& scene = checked.Tree;
        TreeShaker shaker(scene, seed);
        for (int frame = 0; frame < 400; ++frame) {
            const int changes = frame % 7 == 0 ? 0 : static_cast<int>(seed) + frame % 5;
            for (int i = 0; i < changes; ++i) shaker.Change();
            // Some frames look at the lists in between, so changes on both sides of a look meet.
            if (frame % 3 == 0) scene.UpdatePhaseLengths();
            for (int i = 0; i < changes; ++i) shaker.Change();
            ASSERT_NO_FATAL_FAILURE(Frame(scene, true)) << "seed " << seed << ", frame " << frame;
        }
        scene.Unload();
        ASSERT_EQ(scene.UpdatePhaseLengths().Update, 0u);
    }
}

TEST(PhaseListChangeTest, ListsFollowChangesMadeDuringAPhase)
{
    CheckedScene checked;
    TreeShaker shaker(checked.Tree, 7);
    for (int i = 0; i < 200; ++i) shaker.Change();
    int calls = 0;
    g_inUpdate = [&](Component&) {
        if (++calls % 3 == 0) shaker.Change();
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < 3; ++i) shaker.Change();
        ASSERT_NO_FATAL_FAILURE(Frame(checked.Tree, false)) << "frame " << frame;
    }
    EXPECT_GT(calls, 1000);
}

TEST(PhaseListChangeTest, ABurstOfJoinsPastTheFollowedCountStillListsInOrder)
{
    CheckedScene checked;
    TreeShaker shaker(checked.Tree, 11);
    for (int frame = 0; frame < 20; ++frame) {
        for (int i = 0; i < 20; ++i) shaker.Change();
        shaker.Burst(frame % 2 == 0 ? 300 : 5);
        for (int i = 0; i < 20; ++i) shaker.Change();
        ASSERT_NO_FATAL_FAILURE(Frame(checked.Tree, true)) << "frame " << frame;
    }
}

} // namespace
