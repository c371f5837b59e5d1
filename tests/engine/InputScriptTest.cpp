/*
 * Checks that input scripts written as JSON become typed events, that malformed ones are refused
 * with the place of the fault, and that replay feeds the shared input state. A script is loaded or
 * parsed first, then applied frame by frame; what it queues shows up as pointer state once the
 * input begins its frame. Tests that replay reset the input first, since it is static and would
 * carry over.
 */
#include "engine/input/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/reflect/LoadError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace engine;

namespace {

// Takes the inside of the events array, objects joined by commas without the brackets, and goes
// through a real file so that loading is covered too.
InputScript Parse(const testing_support::TempDir& dir, const std::string& events)
{
    return InputScript::Load(dir.Write("s.json", "{\"events\": [" + events + "]}"));
}

} // namespace

TEST(InputScriptTest, ItemsTapsByNameAndDigitKeysAreRead)
{
    testing_support::TempDir dir;
    const InputScript s = Parse(dir, R"({"frame": 1, "item": "Axe"}, {"frame": 2, "tap": "StartButton"},)"
                                     R"({"frame": 3, "tap": [10, 20]}, {"frame": 4, "key": "3"})");
    ASSERT_EQ(s.Events().size(), 4u);
    EXPECT_EQ(s.Events()[0].Type, InputScript::Event::Kind::Item);
    EXPECT_EQ(s.Events()[0].Name, "Axe");
    EXPECT_EQ(s.Events()[1].Type, InputScript::Event::Kind::Tap);
    EXPECT_EQ(s.Events()[1].Name, "StartButton");
    // A tap by position leaves the name empty, which tells it from a tap on a named object.
    EXPECT_TRUE(s.Events()[2].Name.empty());
    EXPECT_FLOAT_EQ(s.Events()[2].Value.y, 20.0f);
    EXPECT_EQ(KeyFromName(s.Events()[3].Name), Key::Alpha3);
}

TEST(InputScriptTest, MalformedItemsAndTapsNameTheirEvent)
{
    testing_support::TempDir dir;
    // Each case holds a single bad event, hence index 0 in every expected message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"frame": 1, "item": 3})", "/events/0: \"item\" names a carried item"},
        {R"({"frame": 1, "item": ""})", "/events/0: \"item\" names a carried item"},
        {R"({"frame": 1, "tap": ""})", "/events/0: \"tap\" is [x, y] in screen pixels or the name of a UI object"},
        {R"({"frame": 1, "tap": [1]})", "/events/0: \"tap\" is [x, y] in screen pixels or the name of a UI object"},
        {R"({"frame": 1, "hold": 7})", "/events/0: \"hold\" is [x, y] in screen pixels or the name of a UI object"},
        {R"({"frame": 1, "lift": 0})", "/events/0: \"lift\" is null"},
    };
    for (const auto& [events, message] : cases) {
        SCOPED_TRACE(events);
        try {
            Parse(dir, events);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            // Only a part of the message is looked for, so other text may stand around it.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, HalfAMillionEventsInOneFrameAreLetGoTogetherInTheNextFrame)
{
    constexpr size_t EVENTS = 500000;
    std::string text = R"({"events": [)";
    // The text is built before the fork, so the child's minute covers only parsing and replay.
    for (size_t i = 0; i < EVENTS; ++i) text += std::string(i ? "," : "") + R"({"frame": 3, "key": "Space"})";
    text += "]}";
    // Replayed in a child that a stall cannot keep: it is killed after a minute, far beyond
    // the few milliseconds the work takes.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        Input::Reset();
        InputScript script = InputScript::Parse(text, "many.json");
        script.Apply(3);
        const bool pressed = Input::QueuedCount() == EVENTS;
        // Nothing begins an input frame in between, so the queue keeps growing: 500,000 presses
        // after frame 3, then 1,000,000 entries with the releases of frame 4.
        script.Apply(4);
        const bool released = Input::QueuedCount() == 2 * EVENTS && script.Finished();
        // The exit code carries the verdict to the parent, and _exit skips the exit handlers and
        // buffered output inherited from it.
        _exit(pressed && released ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "every press and every release queued";
}

TEST(InputScriptTest, AHoldKeepsThePointerDownUntilTheLift)
{
    testing_support::TempDir dir;
    Input::Reset();
    InputScript s = Parse(dir, R"({"frame": 1, "hold": [10, 20]}, {"frame": 40, "lift": null})");
    for (int64_t frame = 1; frame <= 41; ++frame) {
        // Apply comes before BeginFrame so the script's events count in the same frame: held from
        // 1 to 39, up at 40 and still up at 41.
        s.Apply(frame);
        Input::BeginFrame();
        EXPECT_EQ(Input::PointerHeld(), frame < 40) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 10.0f);
    Input::Reset();
}
