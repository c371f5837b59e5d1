/*
 * Lets a component ask for a new scene from Start, from Update or from a routine, through
 * different SceneManager calls, and compares what it logs with the expected order. The test sets
 * the static NextFrom and NextHow, adds the component, which copies them, and then runs frames
 * until the scene changes. The log must show the caller finishing its step and hearing LateUpdate
 * before OnDestroy.
 */
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

// A scene switch asked for in the middle of a frame waits for the frame's end: the caller
// and its routine finish their step in a scene that still exists.

namespace {

enum class From { Start, Update, Routine };
enum class How { LoadSceneNow, CreateEmptyScene, LoadScene };

std::vector<std::string> g_heard;

class Switcher : public Component {
    TW_COMPONENT(Switcher)
public:
    // Static because AddComponent takes no arguments here; they must be set before the component
    // is added, since Caller and Method copy them on construction.
    static inline From NextFrom = From::Update;
    static inline How NextHow = How::LoadScene;
    From Caller = NextFrom;
    How Method = NextHow;

    void Start() override
    {
        if (Caller == From::Start) Switch();
        if (Caller == From::Routine) StartRoutine(Switching());
    }
    void Update() override
    {
        if (Caller == From::Update && !_switched) Switch();
    }
    void LateUpdate() override { g_heard.push_back("LateUpdate"); }
    void OnDestroy() override { g_heard.push_back("OnDestroy"); }

private:
    Routine Switching()
    {
        // Puts the request into the routine's resumption in the following frame, not into the
        // Start call that launched it.
        co_await NextFrame{};
        Switch();
        g_heard.push_back("routine goes on");
        // The scene ends with this frame, so the routine must never resume from here; the entry
        // below it would show that it did.
        co_await NextFrame{};
        g_heard.push_back("routine outlived its scene");
    }
    void Switch()
    {
        // Keeps Update from asking a second time if the component is updated again.
        _switched = true;
        SceneManager& scenes = SceneManager::Instance();
        if (Method == How::LoadSceneNow) scenes.LoadSceneNow("Boot");
        else if (Method == How::CreateEmptyScene) scenes.CreateEmptyScene("Boot");
        else scenes.LoadScene("Boot");
        // Written after the call returns. If the switch took place inside the call, OnDestroy
        // would be logged before this entry.
        g_heard.push_back("switch asked");
    }
    bool _switched = false;
};
TW_REGISTER_COMPONENT(Switcher)

} // namespace

TEST(SceneSwitchTest, AnImmediateSwitchInsideAFrameHappensAtItsEnd)
{
    struct Case {
        const char* Name;
        From Caller;
        How Method;
    };
    const Case cases[] = {
        {"LoadSceneNow from Start", From::Start, How::LoadSceneNow},
        {"LoadSceneNow from Update", From::Update, How::LoadSceneNow},
        {"LoadSceneNow from a routine", From::Routine, How::LoadSceneNow},
        {"CreateEmptyScene from Update", From::Update, How::CreateEmptyScene},
        {"CreateEmptyScene from a routine", From::Routine, How::CreateEmptyScene},
        // The requested load the game's set-up code uses, for comparison.
        {"LoadScene from Start", From::Start, How::LoadScene},
    };
    testing_support::TestRuntime rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Called between frames, so it takes effect at once and returns a scene ready for use. It
        // also replaces the "Boot" scene left by the previous case.
        Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Old");
        Switcher::NextFrom = c.Caller;
        Switcher::NextHow = c.Method;
        scene.CreateObject("switcher").AddComponent<Switcher>();
        // Comes after the old scene was replaced, so a late OnDestroy from a failed earlier case
        // cannot slip into this one's log.
        g_heard.clear();
        // The routine asks in the second frame, the others in the first.
        for (int i = 0; i < 2 && rt.Runtime().Scenes().Active().Name() == "Old"; ++i) rt.Frames(1);
        EXPECT_EQ(rt.Runtime().Scenes().Active().Name(), "Boot");
        // For a routine the first LateUpdate belongs to the frame before the request; the request,
        // the rest of the step, the second LateUpdate and OnDestroy all follow in the next frame.
        const std::vector<std::string> expected =
            c.Caller == From::Routine
                ? std::vector<std::string>{"LateUpdate", "switch asked", "routine goes on", "LateUpdate", "OnDestroy"}
                : std::vector<std::string>{"switch asked", "LateUpdate", "OnDestroy"};
        EXPECT_EQ(g_heard, expected);
    }
}
