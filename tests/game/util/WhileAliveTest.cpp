/*
 * Checks that callbacks wrapped by WhileAlive reach their owner with the arguments while it lives
 * and do nothing once it is destroyed. A method and a callable that takes the owner first go into
 * the same list, which is invoked before and after the destruction.
 */
#include "engine/core/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/util/WhileAlive.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

class Listener final : public Component {
    TW_COMPONENT(Listener)

public:
    static inline std::vector<std::string> Heard;
    std::string Name;
    void Hear(int value, const std::string& from) { Heard.push_back(Name + " " + from + std::to_string(value)); }
};

TW_REGISTER_COMPONENT(Listener)

} // namespace

TEST(WhileAliveTest, CallsItsOwnerWithTheArgumentsUntilTheOwnerIsDestroyed)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*destroy)(Listener&);
    };
    const Case cases[] = {
        {"the owner's object", [](Listener& l) { Destroy(l.GetGameObject()); }},
        {"the owner alone", [](Listener& l) { Destroy(l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestRuntime rt;
        Listener& owner = *rt.Scene().CreateObject("owner").AddComponent<Listener>();
        owner.Name = "owner";
        Listener::Heard.clear();
        CallbackList<int, std::string> list;
        list.Add(WhileAlive(owner, &Listener::Hear));
        // Ten times the value tells this entry apart from the method's: an argument of 1 is heard
        // as 10.
        list.Add(WhileAlive(owner, [](Listener& l, int value, const std::string&) { l.Hear(value * 10, "call:"); }));
        list.Invoke(1, "method:");
        EXPECT_EQ(Listener::Heard, (std::vector<std::string>{"owner method:1", "owner call:10"}));

        c.destroy(owner);
        // The frame lets the destruction take effect before the list is invoked again.
        rt.Frames(1);
        list.Invoke(2, "method:");
        // Both entries date from the first Invoke; one more would mean that a callback still ran.
        EXPECT_EQ(Listener::Heard.size(), 2u) << "the owner is gone: nothing more is called";
    }
}
