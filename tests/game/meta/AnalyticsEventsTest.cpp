/*
 * Checks what the analytics calls write to analytics.jsonl and to the log. The fixture captures
 * log lines through the global sink, and Sent reads the file back without its sequence numbers.
 * Most events are flushed as soon as they are sent, while the endless-over event waits in a buffer
 * until a later event takes it along. The last two tests make the log throw and leave the service
 * out, and in both the calls must return normally.
 */
#include "engine/core/Log.h"
#include "game/meta/AnalyticLevelEvent.h"
#include "game/meta/PurchaseEventSender.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using tidewell::analytic::AnalyticLevelEvent;
using tidewell::analytic::PurchaseEventSender;

namespace {

// The log sink is global and captures this object, so the destructor has to reset it before the
// members go. The runtime is made before the constructor's body sets the sink, which keeps its
// start-up lines out of the captured log.
class AnalyticsEventsTest : public ::testing::Test {
protected:
    AnalyticsEventsTest()
    {
        engine::Log::SetSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    ~AnalyticsEventsTest() override { engine::Log::SetSink({}); }

    // The file's lines without the service's own sequence numbers.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> lines;
        std::ifstream in(rt.Dir().Path() / "analytics.jsonl");
        // Cuts each line at its last "seq" key and puts back the closing brace that is lost with
        // it. A file that doesn't exist yet gives an empty list.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.rfind(",\"seq\":")) + "}");
        return lines;
    }

    testing_support::GameTestRuntime rt;
    std::vector<std::string> logged;
};

TEST_F(AnalyticsEventsTest, EachEventIsSentAtOnceWithItsParametersInOrderAndItsLogLine)
{
    // The call is stored as a function, so that it runs inside the loop, after the log has been
    // cleared and with its trace in place.
    struct Case {
        std::function<void()> Send;
        std::string Line;
        std::vector<std::string> Log;
    };
    // The level number is level * 5 + stage, so (7, 2) gives 37. The readable form is level / 5 +
    // 1 and stage % 5 + 1, so (7, 2) gives "2-3" and stage 6 of level 0 gives "1-2". For level
    // 500000000 the number would be 2500000001, which wraps by 2^32 to -1794967295. Two of the
    // events write no log line.
    const Case cases[] = {
        {[] { AnalyticLevelEvent::SendStart(7, 2); },
         R"({"event":"level_start","params":{"level_number":37,"level_format_number":"2-3"}})",
         {"level start sended: 2-3"}},
        {[] { AnalyticLevelEvent::SendStart(0, 6); },
         R"({"event":"level_start","params":{"level_number":6,"level_format_number":"1-2"}})",
         {"level start sended: 1-2"}},
        {[] { AnalyticLevelEvent::SendStart(4, 0); },
         R"({"event":"level_start","params":{"level_number":20,"level_format_number":"1-1"}})",
         {"level start sended: 1-1"}},
        {[] { AnalyticLevelEvent::SendFinish(0, 4, 95, false); },
         R"({"event":"level_finish","params":{"level_number":4,"level_format_number":"1-5","level_time":95,"result":"lose"}})",
         {"level finish sended: 1-5"}},
        {[] { AnalyticLevelEvent::SendFinish(12, 1, 30, true); },
         R"({"event":"level_finish","params":{"level_number":61,"level_format_number":"3-2","level_time":30,"result":"win"}})",
         {"level finish sended: 3-2"}},
        // A huge level wraps as int32 arithmetic does, without undefined overflow.
        {[] { AnalyticLevelEvent::SendFinish(500000000, 1, 30, true); },
         R"({"event":"level_finish","params":{"level_number":-1794967295,"level_format_number":"100000001-2","level_time":30,"result":"win"}})",
         {"level finish sended: 100000001-2"}},
        {[] { AnalyticLevelEvent::UpgradingFirstTime(); }, R"({"event":"upgrade_first_time","params":{"upgrade":1}})", {}},
        {[] { AnalyticLevelEvent::NewGamePlus(); }, R"({"event":"new_game_plus","params":{"new":1}})", {}},
        {[] { PurchaseEventSender::SendUpgradePurchased("TowerParamsMultiplierAxe", 3); },
         R"({"event":"tower_upgrade","params":{"upgrade_type":"TowerParamsMultiplierAxe","upgrade_level":3}})",
         {"upgrade tower TowerParamsMultiplierAxe"}},
        {[] { PurchaseEventSender::SendSkinPurchased(2); }, R"({"event":"skin_purchased","params":{"index":2}})",
         {"purchased skin 2"}},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        logged.clear();
        c.Send();
        const std::vector<std::string> sent = Sent();
        // The file grows over the loop, so exactly one more line must be there after each call; a
        // missing or doubled event stops the test here.
        ASSERT_EQ(sent.size(), ++count) << "flushed at once";
        EXPECT_EQ(sent.back(), c.Line);
        EXPECT_EQ(logged, c.Log);
    }
}

// 59 becomes 50 and 9 becomes 0. The log lines appear at once although the file stays empty, and
// the flush later keeps the order of sending.
TEST_F(AnalyticsEventsTest, EndlessOverRoundsDownToTensAndWaitsInTheBuffer)
{
    AnalyticLevelEvent::SendEndlessOver(59);
    AnalyticLevelEvent::SendEndlessOver(9);
    EXPECT_EQ(logged, (std::vector<std::string>{"endless time sent: 50", "endless time sent: 0"}));
    EXPECT_TRUE(Sent().empty()) << "not flushed";
    AnalyticLevelEvent::NewGamePlus(); // a later event sends the buffer
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"({"event":"endless_over","params":{"time":50}})",
                                                R"({"event":"endless_over","params":{"time":0}})",
                                                R"({"event":"new_game_plus","params":{"new":1}})"}));
}

// The sink throws in the middle of each operation, so the exception has to be caught inside the
// call. The file stays empty because the log line comes before the sending.
TEST_F(AnalyticsEventsTest, FailuresNeverReachTheGame)
{
    engine::Log::SetSink([](std::string_view) { throw std::runtime_error("log down"); });
    EXPECT_NO_THROW(AnalyticLevelEvent::SendStart(0, 0));
    EXPECT_NO_THROW(AnalyticLevelEvent::SendFinish(0, 0, 1, true));
    EXPECT_NO_THROW(AnalyticLevelEvent::SendEndlessOver(10));
    EXPECT_NO_THROW(PurchaseEventSender::SendUpgradePurchased("X", 1));
    EXPECT_NO_THROW(PurchaseEventSender::SendSkinPurchased(1));
    EXPECT_TRUE(Sent().empty()) << "an operation that fails midway reports nothing";
}

// Uses no fixture, as that would bring up a runtime. Of the seven calls, UpgradingFirstTime and
// NewGamePlus log nothing, which leaves five lines.
TEST(AnalyticsEventsWithoutServiceTest, EveryOperationGoesOnWithoutAService)
{
    int lines = 0;
    engine::Log::SetSink([&lines](std::string_view) { ++lines; });
    EXPECT_NO_THROW(AnalyticLevelEvent::SendStart(1, 1));
    EXPECT_NO_THROW(AnalyticLevelEvent::SendFinish(1, 1, 5, false));
    EXPECT_NO_THROW(AnalyticLevelEvent::SendEndlessOver(5));
    EXPECT_NO_THROW(AnalyticLevelEvent::UpgradingFirstTime());
    EXPECT_NO_THROW(AnalyticLevelEvent::NewGamePlus());
    EXPECT_NO_THROW(PurchaseEventSender::SendUpgradePurchased("X", 1));
    EXPECT_NO_THROW(PurchaseEventSender::SendSkinPurchased(0));
    // The sink refers to a local variable, so it must be reset before the test returns.
    engine::Log::SetSink({});
    EXPECT_EQ(lines, 5) << "the log lines come before the service is asked for";
}

} // namespace
