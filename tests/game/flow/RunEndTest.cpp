#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ToolRun;

// The autoplayer from the first stage of a new player's store: it wins 1-1 at 62 s and 1-2
// at 135 s of game time.
std::vector<std::string> Game(const std::string& dataDir, int seconds)
{
    return {TIDEWELL_BINARY, "--headless", "--scene", "LevelScene", "--autoplay", "--seed", "4",
            "--seconds", std::to_string(seconds), "--assets", TIDEWELL_ASSETS_DIR, "--data-dir", dataDir};
}

// Runs `args` in `cwd` as on a disk with only `bytes` free for any one file: writes past
// that fail (EFBIG, as ENOSPC would on a full disk). Output goes through pipes, which the
// limit does not touch.
ToolRun RunOnAFullDisk(const std::vector<std::string>& args, const fs::path& cwd, rlim_t bytes)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        const rlimit limit{bytes, bytes};
        // A real full disk raises no signal; the limit's SIGXFSZ would end the game.
        if (chdir(cwd.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    ToolRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.Out, &run.Err};
    for (int open = 2; open > 0;) {
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Waits up to a minute for `file` to hold `text`.
bool WaitFor(const fs::path& file, const std::string& text)
{
    for (int i = 0; i < 600; ++i) {
        if (ReadFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string Stored(const testing_support::TempDir& dir, const std::string& dataDir, const std::string& key)
{
    return testing_support::RunTidewell("progress --data-dir " + dataDir + " get " + key, dir.Path(), dir).Out;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

} // namespace

TEST(RunEndTest, ADiskFullBeforeTheRunIsToldOnStderrWithTheStagesNotSaved)
{
    testing_support::TempDir dir;
    const ToolRun run = RunOnAFullDisk(Game("data", 150), dir.Path(), 0);
    EXPECT_TRUE(Has(run.Out, "stage 1-2: won")) << run.Out;
    EXPECT_TRUE(std::regex_search(run.Out, std::regex(R"(stages: 2 finished, 2 won, 0 lost, [0-9.]+ s of play, 2 won not saved\n)")))
        << run.Out;
    // The debug log cannot be written either: its lines come to stderr, the store's first.
    EXPECT_TRUE(Has(run.Err, "tidewell: the debug log goes to stderr: data/tidewell.log cannot be written")) << run.Err;
    EXPECT_TRUE(Has(run.Err, "settings are kept in memory for this run")) << run.Err;
    EXPECT_TRUE(Has(run.Err, "tidewell: this run's progress was not saved to data/progress.db (2 won stages among it)\n"))
        << run.Err;
    EXPECT_EQ(run.Status, 2);
}

TEST(RunEndTest, ADiskFillingMidRunCountsTheWonStagesItLost)
{
    testing_support::TempDir dir;
    // Room for the first stage's writes but not for all three stages' (about 60 KB of journal each).
    const ToolRun run = RunOnAFullDisk(Game("data", 210), dir.Path(), 140 * 1024);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.Out, m, std::regex(R"(stages: 3 finished, 3 won, 0 lost, [0-9.]+ s of play, (\d) won not saved\n)")))
        << run.Out;
    const int unsaved = std::stoi(m[1].str());
    EXPECT_GT(unsaved, 0);
    EXPECT_LT(unsaved, 3) << "the first stage was saved";
    EXPECT_TRUE(Has(run.Err, "tidewell: this run's progress was not saved to data/progress.db (" + m[1].str() + " won stage"))
        << run.Err;
    EXPECT_EQ(run.Status, 2);
    // Each won stage not counted is in the store.
    EXPECT_GE(std::stoi(Stored(dir, "data", "CurrentStage")), 3 - unsaved);
}

TEST(RunEndTest, ASecondGameOnTheDataDirectoryKeepsToItsOwnLog)
{
    testing_support::TempDir dir;
    const fs::path first = dir.Path() / "first.out";
    std::vector<std::string> args = Game(dir.Path() / "data", 100000);
    const pid_t pid = testing_support::Spawn(args, first);
    ASSERT_TRUE(WaitFor(dir.Path() / "data" / "tidewell.log", "level start sended")) << ReadFile(first);

    const ToolRun second = testing_support::RunTidewell(
        "--headless --scene LevelScene --autoplay --seconds 20 --data-dir data", dir.Path(), dir);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::string log = ReadFile(dir.Path() / "data" / "tidewell.log");
    EXPECT_EQ(log.rfind("level start sended: 1-1\n", 0), 0u) << "the first game's log, from its start:\n" << log;
    EXPECT_FALSE(Has(log, "another game")) << log;
    EXPECT_EQ(log.find('\0'), std::string::npos) << "nothing written over it";
    const std::string own = ReadFile(dir.Path() / "data" / "tidewell-2.log");
    EXPECT_TRUE(Has(own, "SettingsStore: another game is using data/progress.db")) << own << second.Err;
}

TEST(RunEndTest, AStopSignalEndsTheFrameAndTheRunWithItsSummaryAndStatus)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing_support::TempDir dir;
        const fs::path out = dir.Path() / "out.txt";
        const pid_t pid = testing_support::Spawn(Game(dir.Path() / "data", 100000), out);
        ASSERT_TRUE(WaitFor(out, "stage 1-1: won")) << ReadFile(out);
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;

        const std::string text = ReadFile(out);
        EXPECT_TRUE(Has(text, "tidewell: ran ")) << text;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(stages: (\d+) finished, (\d+) won, 0 lost, [0-9.]+ s of play\n)")))
            << text;
        // Every stage won is in the store (and one more whose waves ended before the signal
        // came, its portal not yet reached).
        const int won = std::stoi(m[2].str());
        const int stored = std::stoi(Stored(dir, "data", "CurrentLevel")) * 5 + std::stoi(Stored(dir, "data", "CurrentStage"));
        EXPECT_GE(stored, won);
        EXPECT_LE(stored, won + 1);
    }
}
