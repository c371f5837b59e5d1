#include "engine/ui/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

// Leaving a scene destroys everything in it, also what its components make while it is
// being left, and leaves nothing of it in any registry.

namespace {

int g_woken = 0;
int g_ended = 0;

// While the scene is being left it makes a new object in OnDisable or OnDestroy, which joins
// the joystick list, the physics world and the routine scheduler, and does the same when
// its own turn comes, `Generations` times over.
class Spawner : public Component {
    TW_COMPONENT(Spawner)
public:
    static inline int NextGenerations = 0;
    static inline bool NextInDisable = false;
    int Generations = NextGenerations;
    bool InDisable = NextInDisable;

    void Awake() override
    {
        ++g_woken;
        StartRoutine(Waiting());
    }
    void OnDisable() override
    {
        if (InDisable) Spawn();
    }
    void OnDestroy() override
    {
        ++g_ended;
        if (!InDisable) Spawn();
    }

private:
    Routine Waiting()
    {
        for (;;) co_await NextFrame{};
    }
    void Spawn()
    {
        if (Generations == 0) return;
        GameObject& made = GetGameObject().GetScene().CreateObject("spawned");
        made.AddComponent<Joystick>();
        made.AddComponent<SphereCollider>();
        NextGenerations = Generations < 0 ? -1 : Generations - 1;
        NextInDisable = InDisable;
        made.AddComponent<Spawner>();
    }
};
TW_REGISTER_COMPONENT(Spawner)

} // namespace

TEST(SceneUnloadTest, LeavingASceneEndsEverythingItsObjectsMakeOnTheWayOut)
{
    struct Case {
        const char* Name;
        int Generations; // -1: every object made on the way out makes another
        bool InDisable;
    };
    const Case cases[] = {
        {"OnDestroy makes one object", 1, false},
        {"OnDisable makes one object", 1, true},
        {"each made object makes the next, three deep", 3, false},
        {"OnDestroy makes objects without end", -1, false},
    };
    testing_support::TestRuntime rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Leaving");
        g_woken = g_ended = 0;
        Spawner::NextGenerations = c.Generations;
        Spawner::NextInDisable = c.InDisable;
        GameObject& first = scene.CreateObject("first");
        first.AddComponent<Joystick>();
        first.AddComponent<SphereCollider>();
        first.AddComponent<Spawner>();
        rt.Frames(2);
        ASSERT_EQ(Joystick::Active().size(), 1u);

        Scene& next = rt.Runtime().Scenes().CreateEmptyScene("Next");
        EXPECT_GT(g_woken, c.Generations > 0 ? c.Generations : 1);
        EXPECT_EQ(g_ended, g_woken) << "every component that woke heard OnDestroy";
        EXPECT_TRUE(Joystick::Active().empty());
        EXPECT_EQ(rt.Runtime().Physics().ColliderCount(), 0u);
        EXPECT_EQ(next.Routines().Count(), 0u);
        rt.Frames(2); // the joystick list is walked every frame
        EXPECT_EQ(next.ObjectCount(), 0u);
    }
}
