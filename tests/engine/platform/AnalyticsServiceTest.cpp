/*
 * Checks that AnalyticsService holds reported events in memory and writes them to a file as one
 * JSON object per line, on Flush or on destruction. The tests report events, flush, then read the
 * file back and compare whole lines. The sequence number is cut off before comparing, since it
 * depends on which tests ran earlier in the process, and is checked separately by its steps.
 * Failing writes are brought about by putting a folder or a file in the way of the path.
 */
#include "engine/platform/AnalyticsService.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty list, which the callers' checks on the number of
// lines then catch.
std::vector<std::string> ReadLines(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line is {"event":...,"params":{...},"seq":N}. The sequence number counts every event
// of the test process, so tests compare the rest of the line and the numbers' steps.
constexpr std::string_view SEQ_KEY = ",\"seq\":";

// Takes the last match, since a parameter's text could hold the same characters, and puts back the
// outer brace cut off with the number: {"event":"a","params":{},"seq":7} becomes
// {"event":"a","params":{}}. A line without a number returns a text that matches no expected JSON.
// An empty line fails the search first, so back() is not called on it.
std::string WithoutSeq(const std::string& line)
{
    const size_t at = line.rfind(SEQ_KEY);
    if (at == std::string::npos || line.back() != '}') return "no seq in " + line;
    return line.substr(0, at) + "}";
}

// stoull stops at the closing brace after the digits. Zero stands for a missing number, which is
// why the first test asks for at least 1.
uint64_t Seq(const std::string& line)
{
    const size_t at = line.rfind(SEQ_KEY);
    return at == std::string::npos ? 0 : std::stoull(line.substr(at + SEQ_KEY.size()));
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so it must stay declared after it. Nothing creates the logs folder here, so
    // the first flush has to do it.
    fs::path file = dir.Path() / "logs" / "events.jsonl";
};

} // namespace

TEST_F(AnalyticsServiceTest, ReportBuffersAndFlushAppendsOneLinePerEvent)
{
    AnalyticsService analytics(file);
    analytics.Report("wave_start", {{"wave", 3}, {"speed", 1.5f}, {"map", "reef"}, {"hard", true}});
    analytics.Report("tower_built", {});
    EXPECT_EQ(analytics.Buffered(), 2u);
    // Report alone must not touch the disk.
    EXPECT_FALSE(fs::exists(file));

    analytics.Flush();
    EXPECT_EQ(analytics.Buffered(), 0u);
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(WithoutSeq(lines[0]), R"({"event":"wave_start","params":{"wave":3,"speed":1.5,"map":"reef","hard":true}})");
    EXPECT_EQ(WithoutSeq(lines[1]), R"({"event":"tower_built","params":{}})");
    EXPECT_GE(Seq(lines[0]), 1u);
    EXPECT_EQ(Seq(lines[1]), Seq(lines[0]) + 1);

    // Parameter keys keep the order given, not alphabetical order.
    analytics.Report("wave_end", {{"zeta", 1}, {"alpha", 2}});
    analytics.Flush();
    // The earlier lines are kept to show that the second flush adds to the file and leaves what
    // was there unchanged.
    const auto before = lines;
    lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], before[0]);
    EXPECT_EQ(lines[1], before[1]);
    EXPECT_EQ(WithoutSeq(lines[2]), R"({"event":"wave_end","params":{"zeta":1,"alpha":2}})");
    EXPECT_EQ(Seq(lines[2]), Seq(lines[1]) + 1);
}

TEST_F(AnalyticsServiceTest, ValuesAndNamesAreWrittenAsValidJson)
{
    struct Case {
        const char* Label;
        AnalyticsService::Value Value;
        std::string Json; // the value as it must appear in the line
    };
    // JSON has no NaN or infinity, so both become null. The byte 0xff never occurs in UTF-8 and is
    // replaced by U+FFFD, the bytes ef bf bd, while valid multi-byte text passes through
    // unescaped.
    const std::vector<Case> cases = {
        {"int max", std::numeric_limits<int32_t>::max(), "2147483647"},
        {"int min", std::numeric_limits<int32_t>::min(), "-2147483648"},
        {"float shortest", 0.1f, "0.1"},
        {"float whole", -2.0f, "-2.0"},
        {"float nan", std::numeric_limits<float>::quiet_NaN(), "null"},
        {"float infinity", std::numeric_limits<float>::infinity(), "null"},
        {"bool", false, "false"},
        {"quote and backslash", std::string("say \"hi\" \\o/"), R"("say \"hi\" \\o/")"},
        {"control characters", std::string("a\nb\t\x01"), R"("a\nb\t\u0001")"},
        {"unicode", std::string("\xe6\xbd\xae \xf0\x9f\x8c\x8a"), "\"\xe6\xbd\xae \xf0\x9f\x8c\x8a\""},
        {"bad utf-8", std::string("ok\xff!"), "\"ok\xef\xbf\xbd!\""},
    };
    AnalyticsService analytics(file);
    for (const auto& c : cases) EXPECT_NO_THROW(analytics.Report("p", {{"v", c.Value}})) << c.Label;
    analytics.Report("name \"quoted\"\n", {{"key \"quoted\"", 1}});
    analytics.Flush();
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), cases.size() + 1);
    // Lines come out in the order of the reports, so line i belongs to case i; the extra last line
    // is the event with quotes in its name and key.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(WithoutSeq(lines[i]), "{\"event\":\"p\",\"params\":{\"v\":" + cases[i].Json + "}}") << cases[i].Label;
    }
    EXPECT_EQ(WithoutSeq(lines.back()), R"({"event":"name \"quoted\"\n","params":{"key \"quoted\"":1}})");
}

TEST_F(AnalyticsServiceTest, FlushWithNothingBufferedWritesNothing)
{
    AnalyticsService analytics(file);
    analytics.Flush();
    EXPECT_FALSE(fs::exists(file));
    analytics.Report("boot", {});
    analytics.Flush();
    const auto size = fs::file_size(file);
    // The buffer is empty again here, so a size that grew would mean the boot event was written
    // twice.
    analytics.Flush();
    EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(AnalyticsServiceTest, UnwritableFileKeepsEventsForTheNextFlush)
{
    struct Blocker {
        const char* Name;
        fs::path File;
        fs::path Block;
        bool IsFolder; // the block is a folder where the file should be, else a file where a folder should be
    };
    // The first case makes opening the file fail, the second makes creating its parent folder
    // fail.
    const Blocker blockers[] = {
        {"folder in the way", dir.Path() / "a" / "events.jsonl", dir.Path() / "a" / "events.jsonl", true},
        {"file as parent", dir.Path() / "b" / "events.jsonl", dir.Path() / "b", false},
    };
    for (const auto& blocker : blockers) {
        SCOPED_TRACE(blocker.Name);
        if (blocker.IsFolder) {
            fs::create_directories(blocker.Block);
        } else {
            // The temporary stream closes at the end of this statement, so the blocking file is
            // complete before the service runs.
            std::ofstream(blocker.Block) << "not a folder";
        }
        AnalyticsService analytics(blocker.File);
        analytics.Report("a", {{"n", 1}});
        analytics.Report("b", {{"n", 2}});
        EXPECT_NO_THROW(analytics.Flush());
        EXPECT_EQ(analytics.Buffered(), 2u);

        // With the obstacle gone, the same service must recover: the two kept events go out first
        // and the one reported after the failure follows them.
        fs::remove_all(blocker.Block);
        analytics.Report("c", {{"n", 3}});
        analytics.Flush();
        EXPECT_EQ(analytics.Buffered(), 0u);
        const auto lines = ReadLines(blocker.File);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(WithoutSeq(lines[0]), R"({"event":"a","params":{"n":1}})");
        EXPECT_EQ(WithoutSeq(lines[2]), R"({"event":"c","params":{"n":3}})");
    }
}

TEST_F(AnalyticsServiceTest, FullBufferDropsTheOldestEvents)
{
    fs::create_directories(file); // a folder where the file should be: every flush fails
    AnalyticsService analytics(file);
    // Five more than fit: events 0 to 4 are dropped, so the file must start with i = 5 and end
    // with i = total - 1.
    const int32_t total = static_cast<int32_t>(AnalyticsService::MAX_BUFFERED) + 5;
    for (int32_t i = 0; i < total; ++i) analytics.Report("tick", {{"i", i}});
    analytics.Flush();
    EXPECT_EQ(analytics.Buffered(), AnalyticsService::MAX_BUFFERED);

    fs::remove_all(file);
    analytics.Flush();
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), AnalyticsService::MAX_BUFFERED);
    EXPECT_EQ(WithoutSeq(lines.front()), R"({"event":"tick","params":{"i":5}})");
    EXPECT_EQ(WithoutSeq(lines.back()), "{\"event\":\"tick\",\"params\":{\"i\":" + std::to_string(total - 1) + "}}");
    // MAX_BUFFERED consecutive numbers span MAX_BUFFERED - 1 steps, so a larger difference would
    // mean an event is missing in between.
    EXPECT_EQ(Seq(lines.back()) - Seq(lines.front()), AnalyticsService::MAX_BUFFERED - 1);
}

TEST_F(AnalyticsServiceTest, DestructionFlushesWhatIsLeft)
{
    {
        // The inner scope destroys the service before the file is read; no Flush is called, so the
        // line can only come from the destructor.
        AnalyticsService analytics(file);
        analytics.Report("quit", {{"wave", 7}});
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(WithoutSeq(lines[0]), R"({"event":"quit","params":{"wave":7}})");
}
