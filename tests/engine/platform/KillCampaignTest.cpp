// The progress store under the game's kills: kills the game with SIGKILL at random moments,
// again and again on one data directory, and checks after every kill that the store opens,
// passes SQLite's integrity check and holds progress no older than it held just before.
//
// Three kinds of run take turns: an autoplay run from the boot scene, a run whose input
// script flips the vibration toggle every other frame (a store write each time), and a loop
// of `tidewell progress set` writing ever larger values, the way a tester's script would.
// TIDEWELL_KILLS sets how many kills (36 by default; scripts/reliability.sh runs hundreds).
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_KILLS = 36;
// Kills land this long after the start, at most: from the data checks, through the store's
// opening, into the frames.
constexpr int MAX_DELAY_MS = 400;

// The store's rows as SQLite has them: key -> value as text.
using Rows = std::map<std::string, std::string>;

int KillCount()
{
    const char* text = std::getenv("TIDEWELL_KILLS");
    return text ? std::atoi(text) : DEFAULT_KILLS;
}

// What a reader sees committed in the store now, or nothing when it cannot look (no file yet,
// or the file is locked while the game makes it).
std::optional<Rows> ReadRows(const fs::path& file, int flags = SQLITE_OPEN_READONLY)
{
    if (!fs::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<Rows> rows;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, coalesce(int_value, float_value, text_value) FROM settings", -1,
                               &select, nullptr) == SQLITE_OK) {
            rows.emplace();
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                (*rows)[key ? key : ""] = value ? value : "";
            }
            if (rc != SQLITE_DONE) rows.reset();
            sqlite3_finalize(select);
        }
    }
    sqlite3_close_v2(db);
    return rows;
}

// What the game's store reads: every key, its value as text.
Rows Read(const engine::SettingsStore& store)
{
    Rows rows;
    for (const std::string& key : store.Keys()) {
        switch (*store.KindOf(key)) {
        case engine::SettingsStore::Kind::INT: rows[key] = std::to_string(store.GetInt(key)); break;
        case engine::SettingsStore::Kind::FLOAT: rows[key] = std::to_string(store.GetFloat(key)); break;
        case engine::SettingsStore::Kind::STRING: rows[key] = store.GetString(key); break;
        }
    }
    return rows;
}

// SQLite's full check of the file, opened as the next game would open it.
std::string IntegrityCheck(const fs::path& file)
{
    if (!fs::exists(file)) return "ok";
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return verdict;
}

// The saved progress, level and stage, which only the game writes.
struct Stage {
    int64_t Level = 0;
    int64_t Index = 0;
};

Stage StageOf(const Rows& rows)
{
    const auto number = [&](const char* key) {
        const auto it = rows.find(key);
        return it == rows.end() ? 0 : std::atoll(it->second.c_str());
    };
    return {number("CurrentLevel"), number("CurrentStage")};
}

// Progress kept: the level never goes back, and the stage only to the first one, which the hub
// does on purpose when a level in progress is left for it (the level starts again from its
// first stage with a new choice of towers).
bool ProgressKept(const Stage& before, const Stage& after)
{
    if (after.Level != before.Level) return after.Level > before.Level;
    return after.Index >= before.Index || after.Index == 0;
}

// The key the hub takes away with that restart: the level's choice of towers.
constexpr const char* HUB_RESET_KEY = "Inventory";

// What the store must still hold after a kill: every row seen before it (but the one the hub
// resets), the progress kept, and the values of `Rising` no lower (a write loop only raises them).
struct Before {
    Rows Seen;
    std::vector<std::string> Rising;
};

class KillCampaignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string toggles = R"({"events": [)";
        for (int frame = 10; frame < 100000; frame += 2)
            toggles += (frame > 10 ? ", " : "") + std::string(R"({"frame": )") + std::to_string(frame) + R"(, "click": "VibrationToggle"})";
        dir.Write("toggles.json", toggles + "]}");
    }

    std::vector<std::string> Game(const std::vector<std::string>& more) const
    {
        std::vector<std::string> args = {TIDEWELL_BINARY, "--headless", "--seconds", "100000", "--assets",
                                         TIDEWELL_ASSETS_DIR, "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Runs the game, stops it after `delay`, reads what the store holds, then kills it: the
    // store must hold at least that after the kill. Nothing when it could not be read.
    std::optional<Before> KillGame(const std::vector<std::string>& args, std::chrono::milliseconds delay)
    {
        const pid_t pid = testing_support::Spawn(args, dir.Path() / "runs.log", true);
        std::this_thread::sleep_for(delay);
        kill(pid, SIGSTOP);
        waitpid(pid, nullptr, WUNTRACED);
        const std::optional<Rows> seen = ReadRows(store);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!seen) return std::nullopt;
        return Before{*seen, {}};
    }

    // Runs `tidewell progress set` with ever larger values until `delay` is up, then kills the
    // one running. What the finished ones wrote is the progress to keep.
    Before KillWriteLoop(std::chrono::milliseconds delay)
    {
        const Clock::time_point end = Clock::now() + delay;
        while (true) {
            ++_written;
            // Keys whose values only go up in the game too: the balance and the best time.
            const std::string key = _written % 2 == 0 ? "Money" : "BestTime";
            const pid_t pid = testing_support::Spawn(
                {TIDEWELL_BINARY, "progress", "--data-dir", data.string(), "set", key, std::to_string(_written)},
                dir.Path() / "runs.log", true);
            int status = 0;
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (Clock::now() >= end) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    return {_acknowledged, {"Money", "BestTime"}};
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) _acknowledged[key] = std::to_string(_written);
        }
    }

    testing_support::TempDir dir;
    fs::path data = dir.Path() / "data";
    fs::path store = data / "progress.db";

private:
    int64_t _written = 0;
    Rows _acknowledged;
};

} // namespace

TEST_F(KillCampaignTest, EveryKillLeavesAWholeStoreWithNoProgressLost)
{
    std::mt19937 random(20240517);
    std::uniform_int_distribution<int> delay(0, MAX_DELAY_MS);
    int kills = 0, damaged = 0, lost = 0, unread = 0;
    const int total = KillCount();
    for (int round = 0; round < total; ++round) {
        const std::chrono::milliseconds wait(delay(random));
        std::optional<Before> before;
        switch (round % 3) {
        case 0: before = KillGame(Game({"--autoplay", "--seed", std::to_string(round)}), wait); break;
        case 1: before = KillGame(Game({"--scene", "LevelHub", "--input", (dir.Path() / "toggles.json").string()}), wait); break;
        default: before = KillWriteLoop(wait); break;
        }
        ++kills;
        unread += !before;
        SCOPED_TRACE("kill " + std::to_string(round) + " after " + std::to_string(wait.count()) + " ms");

        // The game's own store opens it first, as the next run would, without a word: nothing
        // moved aside, nothing unreadable. What it reads is what the game gets.
        std::vector<std::string> logged;
        Rows after;
        engine::Log::SetSink([&](std::string_view line) { logged.emplace_back(line); });
        {
            engine::SettingsStore opened(store);
            after = Read(opened);
        }
        engine::Log::SetSink({});
        EXPECT_TRUE(logged.empty()) << logged.front();
        const std::string verdict = IntegrityCheck(store);
        EXPECT_EQ(verdict, "ok");
        damaged += verdict != "ok" || !logged.empty();
        if (!before) continue;
        bool kept = ProgressKept(StageOf(before->Seen), StageOf(after));
        for (const auto& [key, value] : before->Seen) kept = kept && (after.count(key) || key == HUB_RESET_KEY);
        for (const std::string& key : before->Rising) {
            const auto was = before->Seen.find(key), is = after.find(key);
            if (was != before->Seen.end()) kept = kept && is != after.end() && std::atof(is->second.c_str()) >= std::atof(was->second.c_str());
        }
        if (const auto v = after.find("Vibration"); v != after.end()) kept = kept && (v->second == "0" || v->second == "1");
        if (!kept) ++lost;
        const Stage was = StageOf(before->Seen), is = StageOf(after);
        EXPECT_TRUE(kept) << "level " << was.Level << " stage " << was.Index << " -> level " << is.Level << " stage "
                          << is.Index;
    }
    std::printf("kill campaign: %d kills, %d damaged stores, %d with progress lost (%d read nothing before the kill)\n",
                kills, damaged, lost, unread);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(lost, 0);
}
