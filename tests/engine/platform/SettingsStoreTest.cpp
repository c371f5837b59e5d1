/*
 * Checks a key-value settings store kept in an SQLite file: exact round trips, and what survives
 * reopening, a damaged file, failing reads and writes, missing permissions or a second process.
 * The usual pattern fills a store inside a block, lets the block's end close it, then opens the
 * same path again and compares. Situations that need another process go through RunChild, which
 * starts this same binary with one SettingsStoreChild test selected and passes its inputs in
 * environment variables. The parent then judges the exit status, the output and the file.
 * LogCapture collects log lines, so tests can also check how often a problem is told.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"

#include "tests/support/FaultyVfs.h"
#include "tests/support/RawStore.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


using namespace engine;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Environment of the helper runs of this binary (see the SettingsStoreChild tests below).
constexpr const char* CHILD_PATH_VAR = "TIDEWELL_SETTINGS_CHILD_PATH";
// Its meaning depends on the child test: "exit" or "kill" for WriteThenEnd, a user id or an empty
// string for ReadAStoreItCannotWrite. WritePastFileSizeLimit does not read it.
constexpr const char* CHILD_MODE_VAR = "TIDEWELL_SETTINGS_CHILD_MODE";

// Takes the log lines for the lifetime of the object.
class LogCapture {
public:
    // The sink holds a pointer to this object, so a LogCapture must stay where it was built; a
    // copy or a moved-to object would not receive the lines.
    LogCapture()
    {
        Log::SetSink([this](std::string_view line) { Lines.emplace_back(line); });
    }
    // Installs an empty sink rather than the one that was set before, so captures do not nest: the
    // end of an inner one would also stop an outer one.
    ~LogCapture() { Log::SetSink({}); }
    std::vector<std::string> Lines;
};

// Binary mode keeps the bytes exact for comparing database files. A missing file reads as an empty
// string, not as an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The parent folder must already exist, since ofstream does not create
// it.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct ChildResult {
    // The raw value from waitpid, to be taken apart with WIFEXITED, WIFSIGNALED and their
    // companions; it is not an exit code by itself.
    int Status = 0;
    std::string Output;
};

// Runs one of the SettingsStoreChild tests in a new process of this same binary.
ChildResult RunChild(const std::string& test, const fs::path& store, const std::string& mode, const fs::path& output)
{
    // The parent's gtest settings (an XML report path, say) must not leak into the child.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // rfind with position 0 matches only at the start, so this is a prefix test:
        // "GTEST_OUTPUT=xml" is dropped, "MY_GTEST_X=1" is kept. Inherited child variables go too,
        // so the two added below are the only ones of their name.
        if (entry.rfind("GTEST_", 0) != 0 && entry.rfind("TIDEWELL_SETTINGS_CHILD_", 0) != 0) env.push_back(entry);
    }
    env.push_back(std::string(CHILD_PATH_VAR) + "=" + store.string());
    env.push_back(std::string(CHILD_MODE_VAR) + "=" + mode);
    // /proc/self/exe is the running binary itself. The filter picks one test, and because its name
    // starts with DISABLED_, gtest runs it only with the second flag.
    const pid_t pid = testing_support::Spawn(
        {"/proc/self/exe", "--gtest_filter=SettingsStoreChild.DISABLED_" + test, "--gtest_also_run_disabled_tests"},
        output, false, env);
    ChildResult result;
    // The output is read only after the child has ended, so it is complete.
    waitpid(pid, &result.Status, 0);
    result.Output = ReadFile(output);
    return result;
}

using StoredValue = std::variant<int32_t, float, std::string>;

// One key and its value; the alternative held by the variant decides which setter and getter are
// used.
struct Entry {
    const char* Key;
    StoredValue Value;
};

void Store(SettingsStore& store, const Entry& entry)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // if constexpr compiles just the branch for the type in hand. With a plain if, every
            // setter call would have to compile for every alternative, and a string cannot go to
            // SetInt.
            if constexpr (std::is_same_v<T, int32_t>) store.SetInt(entry.Key, v);
            else if constexpr (std::is_same_v<T, float>) store.SetFloat(entry.Key, v);
            else store.SetString(entry.Key, v);
        },
        entry.Value);
}

// Checks one entry through the getter of its own kind. The defaults, 77 and "default", are values
// no caller stores, so a read that falls back to the default cannot pass as a match.
void ExpectStored(const SettingsStore& store, const Entry& entry)
{
    SCOPED_TRACE(entry.Key);
    ASSERT_TRUE(store.HasKey(entry.Key));
    if (const auto* i = std::get_if<int32_t>(&entry.Value)) {
        EXPECT_EQ(store.GetInt(entry.Key, 77), *i);
    } else if (const auto* f = std::get_if<float>(&entry.Value)) {
        const float read = store.GetFloat(entry.Key, 77.0f);
        // NaN compares unequal even to itself, so only its being NaN is checked, not its exact
        // bits.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            // Compares bits because == is too lenient: -0.0f equals 0.0f by value, yet their bits
            // are 0x80000000 and 0, and a lost sign has to show.
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(*f)) << read << " vs " << *f;
        }
    } else {
        EXPECT_EQ(store.GetString(entry.Key, "default"), std::get<std::string>(entry.Value));
    }
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. path is computed from dir, so dir
    // has to stay above it.
    TempDir dir;
    // Nested on purpose: the store creates the missing parents.
    fs::path path = dir.Path() / "profile" / "saves" / "settings.db";
    LogCapture log;
};

} // namespace

TEST_F(SettingsStoreTest, ValuesOfEveryKindRoundTripExactly)
{
    // Values picked for where a conversion would go wrong: the ends of the int32 range, a float
    // with no exact binary form, a whole float that might come back as an int, and a denormal. The
    // embedded NUL string passes its length, 3, because the constructor without it would stop at
    // "a".
    const std::vector<Entry> entries = {
        {"int.zero", int32_t{0}},
        {"int.negative", int32_t{-1}},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.negative_zero", -0.0f},
        {"float.whole", 3.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.unicode", std::string("Tidewell \xe6\xbd\xae \xf0\x9f\x8c\x8a")},
        {"string.embedded_nul", std::string("a\0b", 3)},
        {"string.long", std::string(200000, 'w')},
    };
    {
        SettingsStore store(path);
        for (const auto& entry : entries) Store(store, entry);
        // Read back first from the store that wrote them, then below from a new one, which can
        // only know them from the file.
        for (const auto& entry : entries) ExpectStored(store, entry);
    }
    SettingsStore reopened(path);
    for (const auto& entry : entries) ExpectStored(reopened, entry);
    EXPECT_EQ(reopened.Path(), path);
    EXPECT_TRUE(log.Lines.empty());
}

// A key holding another kind reads as the getter's default while HasKey still says true, so a
// default alone does not tell a caller that the key is missing.
TEST_F(SettingsStoreTest, AbsentKeysAndKeysOfAnotherKindGiveTheDefault)
{
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("wave", 4);
    EXPECT_EQ(store.GetFloat("wave", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("wave", "none"), "none");
    EXPECT_TRUE(store.HasKey("wave"));

    // Writing another kind replaces the value rather than adding a second one.
    store.SetString("wave", "four");
    // The int 4 written earlier must be gone. Were it merely shadowed by the string, this would
    // give 4 instead of -1.
    EXPECT_EQ(store.GetInt("wave", -1), -1);
    EXPECT_EQ(store.GetString("wave"), "four");
    store.SetFloat("wave", 4.5f);
    EXPECT_EQ(store.GetString("wave", "none"), "none");
    EXPECT_EQ(store.GetFloat("wave"), 4.5f);
}

// Opens the file three times, so that each deletion is checked in the run that made it and again
// in a later one.
TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening)
{
    {
        SettingsStore store(path);
        store.SetInt("coins", 120);
        store.SetFloat("volume", 0.5f);
        store.SetString("name", "Maren");
        store.DeleteKey("coins");
        // Deleting a key that was never set is allowed and logs nothing, as the empty log at the
        // end shows.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_EQ(store.GetInt("coins", -1), -1);
        EXPECT_TRUE(store.HasKey("volume"));
    }
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("volume"));
        EXPECT_FALSE(store.HasKey("name"));
        // Written after DeleteAll in the same run, and must outlast it: clearing the store does
        // not affect later writes.
        store.SetInt("after", 1);
    }
    SettingsStore store(path);
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetInt("after"), 1);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(SettingsStoreTest, KeysAndKindOfShowWhatIsStored)
{
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.Keys().empty());
        store.SetString("b", "text");
        store.SetInt("a", 1);
        store.SetFloat("\xc3\xa9", 1.5f); // sorts after every ASCII key, as a byte
        store.SetInt("c", 2);
        store.DeleteKey("c");
        store.SetFloat("a", 2.0f); // a new kind replaces the old one
    }
    SettingsStore store(path);
    // "a" appears once although it was written as two kinds, and the deleted "c" is gone. Keys
    // come back in byte order, which puts the byte 0xC3 after "b".
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "\xc3\xa9"}));
    EXPECT_EQ(store.KindOf("a"), SettingsStore::Kind::FLOAT);
    EXPECT_EQ(store.KindOf("b"), SettingsStore::Kind::STRING);
    EXPECT_EQ(store.KindOf("c"), std::nullopt);
    store.SetInt("b", 3);
    EXPECT_EQ(store.KindOf("b"), SettingsStore::Kind::INT);
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(SettingsStoreTest, KeysWithOddCharactersAreJustKeys)
{
    // Several keys are chosen to collide if handled carelessly. "nul" and "nul\0inside" become one
    // key if text is cut at the NUL (the length 10 counts it: 3 + 1 + 6), and "Volume" and
    // "volume" become one if case is ignored. Others would change an SQL statement if pasted into
    // its text.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE settings; --",
        "Robert'); DELETE FROM settings; --",
        "100%_done",
        "?1",
        "\xe6\xbd\xae\xe4\xba\x95 \xf0\x9f\x8c\x8a",
        std::string("nul\0inside", 10),
        "nul",
        "",
        "Volume",
        "volume",
    };
    {
        SettingsStore store(path);
        // Values start at 1 because GetInt gives 0 for an absent key; a lost first key would
        // otherwise look right.
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i) + 1);
    }
    SettingsStore store(path);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i) + 1) << keys[i];
    // std::string compares its characters as unsigned bytes, the same order Keys() is expected to
    // use.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.Keys(), sorted);
    store.DeleteKey("'; DROP TABLE settings; --");
    EXPECT_FALSE(store.HasKey("'; DROP TABLE settings; --"));
    EXPECT_TRUE(store.HasKey("it's"));
}

// For each kind of damage: build a sound store, close it, spoil the file, then open it again. The
// spoiled bytes must end up unchanged under the next free .corrupt-N name, with one log line and
// an empty, working store in the old place.
TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts)
{
    // A real store with enough rows to span many pages, to damage in different ways.
    const auto makeStore = [](const fs::path& file) {
        SettingsStore store(file);
        // 200 values of 300 characters are 60,000 bytes of text, about fifteen pages of 4096 bytes
        // before any overhead.
        for (int i = 0; i < 200; ++i) store.SetString("level." + std::to_string(i), std::string(300, 'a' + i % 26));
    };
    struct Damage {
        const char* Name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert.
        void (*Apply)(const fs::path& file);
        bool EarlierCopy; // a .corrupt-1 from an earlier accident is already there
        bool Siblings;    // Apply left -wal and -shm files beside it
    };
    const Damage damages[] = {
        {"garbage bytes with WAL siblings",
         [](const fs::path& file) {
             WriteFile(file, std::string(8192, '\x5a'));
             WriteFile(fs::path(file.string() + "-wal"), "junk wal");
             WriteFile(fs::path(file.string() + "-shm"), "junk shm");
         },
         false, true},
        {"truncated to half",
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }, true, false},
        {"pages overwritten",
         [](const fs::path& file) {
             std::string bytes = ReadFile(file);
             // Leaves the first 4096 bytes alone, so SQLite's file header still looks valid and
             // the damage lies deeper. In a file of 65536 bytes, offsets 4096 to 49151 would be
             // overwritten.
             for (size_t i = 4096; i < bytes.size() * 3 / 4; ++i) bytes[i] = static_cast<char>(i * 131);
             WriteFile(file, bytes);
         },
         false, false},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.Name);
        // The pointer difference is the index in the table, giving the folders "0", "1" and "2",
        // so no case sees another's files.
        const fs::path folder = dir.Path() / std::to_string(&damage - damages);
        const fs::path file = folder / "settings.db";
        makeStore(file);
        ASSERT_FALSE(fs::exists(file.string() + "-wal")); // closing checkpointed everything
        damage.Apply(file);
        // Taken after the damage and before the store opens the file, to compare with the copy
        // that is moved aside.
        const std::string damagedBytes = ReadFile(file);
        if (damage.EarlierCopy) WriteFile(fs::path(file.string() + ".corrupt-1"), "earlier");
        // With .corrupt-1 already taken the number goes up to 2, and the earlier copy must keep
        // its content.
        const fs::path aside = file.string() + (damage.EarlierCopy ? ".corrupt-2" : ".corrupt-1");
        // Only lines from the opening below may count towards the single line expected.
        log.Lines.clear();

        {
            SettingsStore store(file);
            ASSERT_EQ(log.Lines.size(), 1u);
            EXPECT_NE(log.Lines[0].find("damaged"), std::string::npos) << log.Lines[0];
            EXPECT_NE(log.Lines[0].find(aside.string()), std::string::npos) << log.Lines[0];
            EXPECT_NE(log.Lines[0].find("fresh store"), std::string::npos) << log.Lines[0];
            EXPECT_EQ(log.Lines[0].find('\n'), std::string::npos) << log.Lines[0];
            EXPECT_TRUE(ReadFile(aside) == damagedBytes); // not EXPECT_EQ: no binary dump
            if (damage.EarlierCopy) {
                EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "earlier");
            }
            EXPECT_FALSE(store.HasKey("level.0"));
            store.SetInt("fresh", 9);
            EXPECT_EQ(store.GetInt("fresh"), 9);
        }
        if (damage.Siblings) {
            // The WAL goes with its database untouched; the -shm is only an index SQLite
            // rebuilds, so it just has to have moved too.
            EXPECT_EQ(ReadFile(aside.string() + "-wal"), "junk wal");
            EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
        }
        // The fresh store is a real file at the old place, not a stand-in in memory.
        SettingsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("fresh"), 9);
        // Still the one line from the first opening: the reopened store found nothing wrong.
        EXPECT_EQ(log.Lines.size(), 1u);
    }
}

// The child ends without closing its store, so these values survive only if they had left the
// process before it ended.
TEST_F(SettingsStoreTest, ValuesSurviveTheEndOfTheWritingProcess)
{
    // "exit" leaves with _exit, skipping every destructor; "kill" dies of SIGKILL.
    for (const std::string mode : {"exit", "kill"}) {
        SCOPED_TRACE(mode);
        const fs::path file = dir.Path() / mode / "settings.db";
        const auto child = RunChild("WriteThenEnd", file, mode, dir.Path() / (mode + ".out"));
        // Makes sure the child really died of the signal. Had it ended some other way, the "kill"
        // case would prove nothing about a sudden death.
        if (mode == "kill") {
            ASSERT_TRUE(WIFSIGNALED(child.Status) && WTERMSIG(child.Status) == SIGKILL) << child.Output;
        } else {
            ASSERT_TRUE(WIFEXITED(child.Status) && WEXITSTATUS(child.Status) == 0) << child.Output;
        }
        SettingsStore store(file);
        // The child writes 11 and then 12; the later write has to win.
        EXPECT_EQ(store.GetInt("wave"), 12);
        EXPECT_EQ(store.GetFloat("volume"), 0.35f);
        EXPECT_EQ(store.GetString("name"), "Maren");
        // The child set this key and then deleted it, so the deletion must have lasted as well.
        EXPECT_FALSE(store.HasKey("deleted"));
    }
    EXPECT_TRUE(log.Lines.empty());
}

// The parent closes its own store before the child starts, because a store another process holds
// open is not written by the child. The child then fails to save "big" under a file size limit but
// saves "after", and the parent checks the file for just that.
TEST_F(SettingsStoreTest, FailedWritesAreLoggedOnceAndStillReadBackInThatRun)
{
    {
        SettingsStore store(path);
        store.SetInt("kept", 1);
    }
    const auto child = RunChild("WritePastFileSizeLimit", path, "", dir.Path() / "limit.out");
    ASSERT_TRUE(WIFEXITED(child.Status) && WEXITSTATUS(child.Status) == 0) << child.Output;

    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_EQ(store.GetInt("after"), 7);
}

TEST_F(SettingsStoreTest, ValuesTheirKindCannotHoldReadAsAbsentAndAreToldOnce)
{
    // Rows as a hand edit or another program leaves them: right kind, value out of its reach.
    struct Case {
        const char* Key;
        const char* Row; // kind, int_value, float_value, text_value
        const char* Told;
    };
    // The numbers lie just outside the type or far beyond it. 4294967296 is 2^32, whose low 32
    // bits are all zero, so a plain narrowing would give 0 instead of the default; -2147483649 is
    // one below the int32 minimum; 1e308 is far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"level", "1, 4294967296, NULL, NULL", "4294967296, beyond the int32 range"},
        {"low", "1, -2147483649, NULL, NULL", "-2147483649, beyond the int32 range"},
        {"text.level", "1, 'twelve', NULL, NULL", "the text \"twelve\" where an int32 belongs"},
        {"fraction", "1, 2.5, NULL, NULL", "2.5 where an int32 belongs"},
        {"money", "2, NULL, 1e308, NULL", "1e+308, beyond the float range"},
        {"text.money", "2, NULL, 'lots', NULL", "the text \"lots\" where a float belongs"},
    };
    {
        // Opening a store creates the file and its table, which the INSERT statements below need.
        // The block closes it before the file is edited.
        SettingsStore store(path);
        store.SetInt("kept", 3);
    }
    std::string sql;
    // The key goes in front of the four columns in Row, giving for example INSERT INTO settings
    // VALUES('level', 1, 4294967296, NULL, NULL);
    for (const Case& c : cases) sql += std::string("INSERT INTO settings VALUES('") + c.Key + "', " + c.Row + ");";
    // A whole number in the float column is that float.
    sql += "INSERT INTO settings VALUES('whole', 2, NULL, 40, NULL)";
    testing_support::EditStoreFile(path, sql);
    SettingsStore store(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        log.Lines.clear();
        // Four reads in all, through the getter of the row's own kind and the other one, must
        // leave a single log line.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(store.GetInt(c.Key, 7), 7);
            EXPECT_EQ(store.GetFloat(c.Key, 2.5f), 2.5f);
        }
        EXPECT_TRUE(store.HasKey(c.Key)) << "present, as a value of another kind is";
        EXPECT_EQ(store.UnreadableValue(c.Key), std::optional<std::string>(c.Told));
        ASSERT_EQ(log.Lines.size(), 1u) << "told once";
        // Compares the whole line, so rewording the store's message means changing this text and
        // Told.
        EXPECT_EQ(log.Lines[0], "SettingsStore: \"" + std::string(c.Key) + "\" in " + path.string() + " holds " + c.Told +
                                    "; it reads as absent");
    }
    EXPECT_EQ(store.GetFloat("whole"), 40.0f);
    EXPECT_EQ(store.GetInt("kept"), 3);
    EXPECT_EQ(store.UnreadableValue("kept"), std::nullopt);
    store.SetInt("level", 5);
    EXPECT_EQ(store.GetInt("level"), 5) << "a write replaces it";
}

TEST_F(SettingsStoreTest, KeepsProgressSaysWhetherWhatIsStoredReachesTheFile)
{
    {
        // Declared before the store so that it is still there when the store closes.
        testing_support::FaultyVfs vfs;
        SettingsStore store(path);
        EXPECT_TRUE(store.KeepsProgress());
        // -1 makes writes fail until Clear(), where a positive count fails only that many.
        vfs.FailWrites(-1);
        store.SetInt("coins", 5);
        EXPECT_FALSE(store.KeepsProgress());
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_FALSE(store.SaveNow()) << "the disk is still full";
        vfs.Clear();
        // SaveNow succeeds without another SetInt, so the store had kept the failed value itself
        // and only had to write it again.
        EXPECT_TRUE(store.SaveNow());
        EXPECT_TRUE(store.KeepsProgress());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_EQ(SettingsStore(path).GetInt("coins"), 5);
    // A file that cannot be read at all: settings live in memory, and the game is told so,
    // before and after it stores anything.
    testing_support::FaultyVfs vfs;
    // Reads fail just while the store opens. Clearing the fault afterwards does not help: a store
    // that began in memory stays there for its run, and SaveNow keeps returning false.
    vfs.FailReads(-1);
    SettingsStore store(path);
    vfs.Clear();
    EXPECT_FALSE(store.KeepsProgress());
    store.SetInt("coins", 6);
    EXPECT_EQ(store.GetInt("coins"), 6);
    EXPECT_FALSE(store.SaveNow());
    EXPECT_FALSE(store.KeepsProgress());
}

// Helpers run by the tests above in a child process; they skip when run on their own.

TEST(SettingsStoreChild, DISABLED_WriteThenEnd)
{
    const char* file = std::getenv(CHILD_PATH_VAR);
    const char* mode = std::getenv(CHILD_MODE_VAR);
    // Without the variables there is no store to work on, as when all disabled tests are run by
    // hand.
    if (!file || !mode) {
        GTEST_SKIP() << "only run by SettingsStoreTest";
    }
    auto* store = new SettingsStore(file); // never destroyed: the process ends without closing it
    store->SetInt("wave", 11);
    store->SetInt("wave", 12);
    store->SetFloat("volume", 0.35f);
    store->SetString("name", "Maren");
    store->SetInt("deleted", 3);
    store->DeleteKey("deleted");
    // SIGKILL cannot be caught and raise does not return from it, so the process ends at this
    // point.
    if (std::string(mode) == "kill") raise(SIGKILL);
    _exit(0);
}

TEST(SettingsStoreChild, DISABLED_WritePastFileSizeLimit)
{
    const char* file = std::getenv(CHILD_PATH_VAR);
    if (!file) {
        GTEST_SKIP() << "only run by SettingsStoreTest";
    }
    // Declared before the store, so the sink is still in place while the store closes.
    LogCapture log;
    SettingsStore store(file);
    // Writing past RLIMIT_FSIZE fails with EFBIG, as a full disk would fail a write.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored above because its default action ends the process before the write could
    // return its error.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // 1 << 20 is 1 MiB. Only the soft limit changes, and it stays in force until the process ends,
    // so the store's closing cannot get "big" into the file either.
    limit.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    // 4 << 20 is 4 MiB, four times the limit.
    const std::string big(4 << 20, 'x');
    EXPECT_NO_THROW(store.SetString("big", big));
    // One character longer than the first value, so the read below shows that the newest one is
    // kept. This second failure must not add a log line.
    EXPECT_NO_THROW(store.SetString("big", big + "y"));
    EXPECT_EQ(store.GetString("big"), big + "y");
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_NE(log.Lines[0].find("could not save \"big\""), std::string::npos) << log.Lines[0];
    // Written by the parent before the child started, and still readable after the failed writes.
    EXPECT_EQ(store.GetInt("kept"), 1);
    // A small write still fits, and the store goes on working.
    store.SetInt("after", 7);
    EXPECT_EQ(store.GetInt("after"), 7);
    EXPECT_EQ(log.Lines.size(), 1u);
    // The value kept in memory is listed with the ones in the file.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after", "big", "kept"}));
    EXPECT_EQ(store.KindOf("big"), SettingsStore::Kind::STRING);
}

namespace {

// What a run of the store under a fault does and leaves behind.
struct FaultCase {
    // Also used as the folder name for the case, so it must be unique and usable in a path.
    const char* Name;
    // Opens its own store with the fault layer already in place, and the store has to be closed
    // before Run returns because the caller then destroys vfs.
    void (*Run)(const fs::path& file, testing_support::FaultyVfs& vfs);
    // What the file holds afterwards, read by a store that sees no faults.
    std::vector<std::pair<const char*, int32_t>> After;
    // Keys that must be gone from the file, for deletions that first failed and were made good
    // later.
    std::vector<const char*> Absent;
    bool NewLogLine; // the run says in the log that something went wrong
};

} // namespace

// Runs each case on a healthy store, then reads the file without faults. A read or write error
// must not be mistaken for damage: nothing is moved aside and no line says "damaged". Changes that
// could not be saved have to reach the file with the next successful write, or when the store
// closes.
TEST_F(SettingsStoreTest, IOFaultsAreNotDamageAndFailedWritesAreWrittenAgain)
{
    const FaultCase cases[] = {
        {"reads past the first page fail twice while opening",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             // Two reads at offset 4096 or beyond fail and later ones work. The store has to get
             // over this by trying again, without logging.
             vfs.FailReads(2, 4096);
             SettingsStore store(file);
             EXPECT_EQ(store.GetInt("coins"), 120);
             // Proves that the faults really struck; otherwise the case would pass without testing
             // anything.
             EXPECT_EQ(vfs.FailedReads(), 2);
         },
         {{"coins", 120}, {"gems", 7}}, {}, false},
        {"two reads past the first page come back short while opening",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             vfs.FailReads(2, 4096, true);
             SettingsStore store(file);
             EXPECT_EQ(store.GetInt("gems"), 7);
         },
         {{"coins", 120}, {"gems", 7}}, {}, false},
        {"every read fails while opening",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             // The opening can never succeed here, so the store works in memory. The file must
             // keep its old values, which is why After expects 120 and not the 1 set in this run.
             vfs.FailReads(-1, 4096);
             const std::string before = ReadFile(file);
             SettingsStore store(file);
             vfs.Clear();
             // The game runs on with what it sets in this run, and the file is not written over.
             store.SetInt("coins", 1);
             EXPECT_EQ(store.GetInt("coins"), 1);
             EXPECT_TRUE(ReadFile(file) == before);
         },
         {{"coins", 120}, {"gems", 7}}, {}, true},
        {"a write fails and the next one succeeds",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             SettingsStore store(file);
             vfs.FailWrites(-1);
             store.SetInt("coins", 125);
             EXPECT_EQ(store.GetInt("coins"), 125);
             vfs.Clear();
             // Writing "gems" also brings the earlier, failed "coins" to the file: After expects
             // both 125 and 8.
             store.SetInt("gems", 8);
         },
         {{"coins", 125}, {"gems", 8}}, {}, true},
        {"a delete fails and the next write succeeds",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             SettingsStore store(file);
             vfs.FailWrites(-1);
             store.DeleteKey("coins");
             // The file still holds 120 for this key, so the store must remember the failed
             // deletion and let it hide the old row.
             EXPECT_FALSE(store.HasKey("coins"));
             vfs.Clear();
             store.SetInt("gems", 8);
         },
         {{"gems", 8}}, {"coins"}, true},
        {"deleting everything fails and the next write succeeds",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             SettingsStore store(file);
             vfs.FailWrites(-1);
             store.DeleteAll();
             vfs.Clear();
             // Order matters when the failed work is made good: the clearing has to come before
             // this write, or "level" would be wiped with the rest.
             store.SetInt("level", 2);
         },
         {{"level", 2}}, {"coins", "gems"}, true},
        {"a write fails and the store closes once the fault is gone",
         [](const fs::path& file, testing_support::FaultyVfs& vfs) {
             SettingsStore store(file);
             // Just one write fails and no setter is called afterwards, so the store's closing is
             // what has to save 130.
             vfs.FailWrites(1);
             store.SetInt("coins", 130);
         },
         {{"coins", 130}, {"gems", 7}}, {}, true},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = dir.Path() / c.Name / "settings.db";
        {
            SettingsStore store(file);
            store.SetInt("coins", 120);
            store.SetInt("gems", 7);
            // Enough rows that the table spans several pages.
            for (int i = 0; i < 50; ++i) store.SetString("filler." + std::to_string(i), std::string(300, 'f'));
        }
        log.Lines.clear();
        {
            // Lives only in this block, so the checking store below meets no faults.
            testing_support::FaultyVfs vfs;
            c.Run(file, vfs);
        }
        EXPECT_EQ(log.Lines.size(), c.NewLogLine ? 1u : 0u);
        for (const std::string& line : log.Lines) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1")) << "nothing was moved aside";
        SettingsStore store(file);
        // The default -1 is stored by no case, so a missing key cannot pass for an expected value.
        for (const auto& [key, value] : c.After) EXPECT_EQ(store.GetInt(key, -1), value) << key;
        for (const char* key : c.Absent) EXPECT_FALSE(store.HasKey(key)) << key;
    }
}

namespace {

// The user a child runs as when the test runs as root (root writes to any file, whatever its
// permissions say): nobody.
constexpr uid_t UNPRIVILEGED = 65534;

// The effective user counts here, since that is the one the system checks for file access.
uid_t ChildUser() { return geteuid() == 0 ? UNPRIVILEGED : geteuid(); }

// Lets the child's user reach `folder` and everything in it.
void GiveToChild(const fs::path& folder)
{
    // Reaching a file takes search permission on every directory above it. For /tmp/a/case this
    // adds it to /tmp/a/case and /tmp/a, then stops at the temporary directory, which is not the
    // test's to change.
    for (fs::path p = folder; p != p.root_path(); p = p.parent_path()) {
        if (p == fs::temp_directory_path()) break;
        fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    }
    // lchown changes a symbolic link itself rather than its target, so nothing outside the folder
    // is touched.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (lchown(entry.path().c_str(), ChildUser(), ChildUser()) != 0) throw std::runtime_error("chown failed");
    }
    if (lchown(folder.c_str(), ChildUser(), ChildUser()) != 0) throw std::runtime_error("chown failed");
}

// What the child says about a store it opened: its log lines, and what it read before and
// after its own write.
std::vector<std::string> ReportLines(const std::string& output)
{
    // Keeps only lines that begin with one of the four markers, in their original order. The
    // child's output also holds gtest's own lines, such as "[ RUN      ]", which would otherwise
    // get into the comparison.
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        for (const char* start : {"log: ", "before: ", "after: ", "keeps progress: "}) {
            if (line.rfind(start, 0) == 0) lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsStillReadAndSaysSoOnce)
{
    // The store is whole; only writing it is impossible. The child reads it, stores a new
    // value (which it must read back for the rest of its run) and ends.
    struct Case {
        const char* Name;
        // Owner permissions are all that matter, as GiveToChild makes the child's user the owner
        // of both.
        fs::perms Folder, File;
        const char* Reason;
    };
    // The two cases block writing in different ways. In the first the file itself is writable but
    // nothing can be created beside it; in the second the folder is open and only the file refuses
    // writes.
    const Case cases[] = {
        {"read-only folder", fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_read | fs::perms::owner_write,
         "attempt to write a readonly database"},
        {"read-only file", fs::perms::owner_all, fs::perms::owner_read, "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = dir.Path() / c.Name;
        const fs::path file = folder / "settings.db";
        {
            SettingsStore store(file);
            store.SetInt("wave", 12);
            store.SetString("name", "Maren");
        }
        // Ownership is handed over before the permissions are tightened, so the limits set next
        // apply to the child as owner.
        GiveToChild(folder);
        fs::permissions(file, c.File);
        fs::permissions(folder, c.Folder);
        const auto child = RunChild("ReadAStoreItCannotWrite", file, std::to_string(ChildUser()), dir.Path() / "ro.out");
        // Restored before the first ASSERT, which leaves the test when it fails; the folder would
        // otherwise stay unwritable.
        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(WIFEXITED(child.Status) && WEXITSTATUS(child.Status) == 0) << child.Output;
        EXPECT_EQ(ReportLines(child.Output),
                  (std::vector<std::string>{"log: SettingsStore: " + file.string() + " cannot be written (" + c.Reason +
                                                "); its progress is read, but this run saves nothing",
                                            "before: wave=12 name=Maren", "after: wave=13 name=Maren",
                                            "keeps progress: no"}));
        // Nothing of the child's run reached the file, and nothing of SQLite's was left beside it
        // (files it cannot remove would make the store read-only for good).
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        EXPECT_FALSE(fs::exists(file.string() + "-shm"));
        SettingsStore store(file);
        EXPECT_EQ(store.GetInt("wave"), 12);
        store.SetInt("wave", 14);
        // gtest evaluates the streamed message only when the check fails, so Lines[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(log.Lines.empty()) << "writable again, it writes as ever: " << log.Lines[0];
    }
}

// The first store stays open while the child runs. The empty mode string tells the child to keep
// its user, so here the other process is the obstacle, not permissions.
TEST_F(SettingsStoreTest, ASecondGameOnTheSameStoreReadsItAndSaysItSavesNothing)
{
    SettingsStore first(path);
    first.SetInt("wave", 12);
    first.SetString("name", "Maren");
    const auto child = RunChild("ReadAStoreItCannotWrite", path, "", dir.Path() / "second.out");
    ASSERT_TRUE(WIFEXITED(child.Status) && WEXITSTATUS(child.Status) == 0) << child.Output;
    EXPECT_EQ(ReportLines(child.Output),
              (std::vector<std::string>{"log: SettingsStore: another game is using " + path.string() +
                                            "; its progress is read, but this run saves nothing",
                                        "before: wave=12 name=Maren", "after: wave=13 name=Maren",
                                        "keeps progress: no"}));
    EXPECT_EQ(first.GetInt("wave"), 12) << "the second game's write stayed in its own run";
    // The first store can still write after the second game has come and gone.
    first.SetInt("wave", 20);
    EXPECT_TRUE(log.Lines.empty());
    // Once the first game has ended, the next one has the store to itself.
    SettingsStore alsoMine(path);
    EXPECT_EQ(alsoMine.GetInt("wave"), 20);
}

TEST(SettingsStoreChild, DISABLED_ReadAStoreItCannotWrite)
{
    const char* file = std::getenv(CHILD_PATH_VAR);
    const char* user = std::getenv(CHILD_MODE_VAR);
    if (!file || !user) {
        GTEST_SKIP() << "only run by SettingsStoreTest";
    }
    // Drops to the given user only when running as root. An empty string or an ordinary user
    // leaves the process as it is.
    if (*user != '\0' && geteuid() == 0) {
        const auto id = static_cast<uid_t>(std::stoul(user));
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        ASSERT_EQ(setgid(id), 0);
        ASSERT_EQ(setuid(id), 0);
        // Changing the user makes a process undumpable, which would keep the leak checker of
        // sanitizer builds from looking at it.
        prctl(PR_SET_DUMPABLE, 1);
    }
    LogCapture log;
    // Collected in a string and printed at the end, so the store's log lines come first in the
    // output, as the parents expect.
    std::string report;
    {
        SettingsStore store(file);
        report += "before: wave=" + std::to_string(store.GetInt("wave")) + " name=" + store.GetString("name") + "\n";
        store.SetInt("wave", 13);
        report += "after: wave=" + std::to_string(store.GetInt("wave")) + " name=" + store.GetString("name") + "\n";
        report += std::string("keeps progress: ") + (store.KeepsProgress() ? "yes" : "no") + "\n";
    }
    // Printed once the block above has closed the store, so anything logged while closing appears
    // here too and would fail the parent's comparison.
    for (const std::string& line : log.Lines) std::printf("log: %s\n", line.c_str());
    std::printf("%s", report.c_str());
}
