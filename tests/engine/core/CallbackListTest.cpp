/*
 * Checks what CallbackList does when a listener edits it in the middle of Invoke. Each case builds
 * a fresh list of four listeners that record their number in heard, lets listener 1 make one edit
 * during the first call, and compares what was heard in that call and in a second one.
 */
#include "engine/core/CallbackList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(CallbackListTest, ListenersThatEditTheListDoNotMakeOthersMissTheCall)
{
    // Four listeners 0..3; listener 1 edits the list when it is called.
    struct Case {
        const char* Name;
        void (*Edit)(CallbackList<>& list, const std::vector<size_t>& tokens, std::vector<int>& heard);
        std::vector<int> FirstCall;
        std::vector<int> SecondCall;
    };
    // A removal counts at once for listeners still waiting, but an added one waits for the next
    // call: removing tokens[2] gives 0, 1, 3 both times, while adding gives 0 to 3 first and 4
    // only in the second call.
    const Case cases[] = {
        {"removes itself", [](auto& list, const auto& tokens, auto&) { list.Remove(tokens[1]); }, {0, 1, 2, 3}, {0, 2, 3}},
        {"removes the one before", [](auto& list, const auto& tokens, auto&) { list.Remove(tokens[0]); }, {0, 1, 2, 3},
         {1, 2, 3}},
        {"removes the one after", [](auto& list, const auto& tokens, auto&) { list.Remove(tokens[2]); }, {0, 1, 3},
         {0, 1, 3}},
        {"adds one", [](auto& list, const auto&, auto& heard) { list.Add([&heard] { heard.push_back(4); }); },
         {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"clears the list", [](auto& list, const auto&, auto&) { list.Clear(); }, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CallbackList<> list;
        std::vector<int> heard;
        std::vector<size_t> tokens;
        // Limits the edit to the first call; otherwise "adds one" would add another listener
        // during the second.
        bool edited = false;
        for (int i = 0; i < 4; ++i) {
            tokens.push_back(list.Add([&, i] {
                heard.push_back(i);
                if (i == 1 && !edited) {
                    edited = true;
                    c.Edit(list, tokens, heard);
                }
            }));
        }
        list.Invoke();
        EXPECT_EQ(heard, c.FirstCall);
        heard.clear();
        list.Invoke();
        EXPECT_EQ(heard, c.SecondCall);
    }
}
