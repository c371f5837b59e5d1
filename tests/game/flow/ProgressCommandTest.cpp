/*
 * Runs the progress command as a separate process on a store in a temporary folder and checks its
 * status, stdout and stderr. The tests also open the same store file directly, to see what a
 * command really wrote or to plant values the command itself would refuse. Each test starts
 * without a data directory, so the first command or store that writes creates it. Stores opened
 * here are closed again before the next command runs on the file.
 */
#include "engine/platform/SettingsStore.h"
#include "tests/support/RawStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::Quote;
using testing_support::ToolRun;

// Runs `tidewell progress --data-dir DATA ARGS`, as a tester would from a shell.
class ProgressCommandTest : public ::testing::Test {
protected:
    // The arguments are added unquoted, so a test can hand the shell quoted words such as '' or '
    // 1', and an empty string means no command at all. They come after --data-dir, which lets a
    // test repeat that option without a value.
    ToolRun Progress(const std::string& args) const
    {
        std::string line = "progress --data-dir ";
        line += Quote(data);
        line += ' ';
        line += args;
        return testing_support::RunTidewell(line, dir.Path(), dir);
    }
    // Runs a command that must succeed and gives its output.
    std::string Ok(const std::string& args) const
    {
        // The checks are EXPECT, so a failing command is reported with its arguments and the test
        // still goes on with whatever was printed.
        const ToolRun run = Progress(args);
        EXPECT_EQ(run.Status, 0) << args << ": " << run.Err;
        // An empty stderr is required as well as status 0, so a command that works but prints a
        // warning fails here.
        EXPECT_EQ(run.Err, "") << args;
        return run.Out;
    }
    // Opens the file anew on each call. A call used as a temporary closes the store again at the
    // end of its statement.
    SettingsStore Store() const { return SettingsStore(data / "progress.db"); }

    testing_support::TempDir dir;
    fs::path data = dir.Path() / "data";
};

// What list prints when nothing is stored: the fixed keys in a fixed order, with a dash in place
// of the value where a key has no default.
const char* const FRESH_LIST = "CurrentLevel int32 0 (absent: the default)\n"
                               "CurrentStage int32 0 (absent: the default)\n"
                               "Money float - (absent: the authored starting balance)\n"
                               "Vibration int32 1 (absent: the default)\n"
                               "Inventory string \"\" (absent: the default)\n"
                               "NewGamePlus int32 - (absent: only its presence counts)\n"
                               "UpgradeFirstTime int32 - (absent: only its presence counts)\n"
                               "BestTime float 0 (absent: the default)\n"
                               "BestMobs float 0 (absent: the default)\n"
                               "Sound int32 1 (absent: the default)\n"
                               "SoundVolume float 1 (absent: the default)\n"
                               "MusicVolume float 0.8 (absent: the default)\n";

} // namespace

TEST_F(ProgressCommandTest, SetStoresEachKeyWithItsTypeAndGetAndListReadItBack)
{
    EXPECT_EQ(Ok("list"), FRESH_LIST);
    EXPECT_EQ(Ok("get Vibration"), "1\n") << "an absent key reads as its default";

    Ok("set CurrentLevel 429496727"); // the highest level the game plays
    // The lowest int32 is still accepted.
    Ok("set Vibration -2147483648");
    // This is the lowest finite float. The next command overwrites it, so it only shows that the
    // limit is accepted.
    Ok("set Money -3.4028235e38");
    Ok("set Money 12.5");
    Ok("set Inventory 'Axe_Tesla \"x\"'");
    Ok("set BestMobs 37");
    Ok("set NewGamePlus 1");
    Ok("set LevelTowerParamsMultiplierAxe 2");
    Ok("set CostTowerParamsMultiplierAxe 150");
    Ok("set TowerParamsMultiplierAxe 1.1");
    Ok("set PurchasedSkins3 1");
    Ok("set SelectedSkins 3");
    {
        // The enclosing block closes this store before the commands below open the same file.
        const SettingsStore store = Store();
        EXPECT_EQ(store.KindOf("CurrentLevel"), SettingsStore::Kind::INT);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 429496727);
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be spelled as a plain int literal.
        EXPECT_EQ(store.GetInt("Vibration"), -2147483647 - 1);
        EXPECT_EQ(store.GetFloat("Money"), 12.5f);
        EXPECT_EQ(store.GetString("Inventory"), "Axe_Tesla \"x\"");
        EXPECT_EQ(store.KindOf("BestMobs"), SettingsStore::Kind::FLOAT) << "a whole number stored as a float";
        EXPECT_EQ(store.GetFloat("TowerParamsMultiplierAxe"), 1.1f);
        EXPECT_EQ(store.GetInt("SelectedSkins"), 3);
    }
    EXPECT_EQ(Ok("get Inventory"), "Axe_Tesla \"x\"\n") << "a text as it is";
    // The shortest text that gives the same float back, not the digits of the float widened to a
    // double, which begin 1.10000002.
    EXPECT_EQ(Ok("get TowerParamsMultiplierAxe"), "1.1\n");
    // Fixed keys keep their order whether stored or not. Keys built from parts follow, only those
    // stored, sorted by name. Texts are quoted and escaped here, while get prints them raw.
    EXPECT_EQ(Ok("list"), "CurrentLevel int32 429496727\n"
                          "CurrentStage int32 0 (absent: the default)\n"
                          "Money float 12.5\n"
                          "Vibration int32 -2147483648\n"
                          "Inventory string \"Axe_Tesla \\\"x\\\"\"\n"
                          "NewGamePlus int32 1\n"
                          "UpgradeFirstTime int32 - (absent: only its presence counts)\n"
                          "BestTime float 0 (absent: the default)\n"
                          "BestMobs float 37\n"
                          "Sound int32 1 (absent: the default)\n"
                          "SoundVolume float 1 (absent: the default)\n"
                          "MusicVolume float 0.8 (absent: the default)\n"
                          "CostTowerParamsMultiplierAxe int32 150\n"
                          "LevelTowerParamsMultiplierAxe int32 2\n"
                          "PurchasedSkins3 int32 1\n"
                          "SelectedSkins int32 3\n"
                          "TowerParamsMultiplierAxe float 1.1\n");

    // Twelve set commands left eleven keys, because Money was set twice.
    EXPECT_EQ(Ok("reset"), "deleted 11 keys\n");
    EXPECT_TRUE(Store().Keys().empty());
    EXPECT_EQ(Ok("list"), FRESH_LIST);
}

TEST_F(ProgressCommandTest, RefusalsAreOneLineStatusTwoAndWriteNothing)
{
    // Several values sit just past a limit: 2147483648 and -2147483649 are one step outside int32,
    // and 1e39 fits a double but not a float. 2147483647 is a valid int32 yet beyond the levels
    // played, so it gets the message with the range. A leading space, as in ' 1', is something
    // strtof would skip, so its refusal has to be checked separately.
    const std::pair<std::string, std::string> cases[] = {
        {"set Foo 1", "tidewell: progress: \"Foo\" is not a progress key"},
        {"get currentlevel", "tidewell: progress: \"currentlevel\" is not a progress key"},
        {"set PurchasedSkins 1", "tidewell: progress: \"PurchasedSkins\" is not a progress key"},
        {"set CurrentLevel abc", "tidewell: progress: CurrentLevel needs a whole number"},
        {"set CurrentLevel 1.5", "tidewell: progress: CurrentLevel needs a whole number"},
        {"set CurrentStage 2147483648", "tidewell: progress: CurrentStage needs a whole number"},
        {"set SelectedSkins -2147483649", "tidewell: progress: SelectedSkins needs a whole number"},
        // Levels and stages the game does not play.
        {"set CurrentLevel 2147483647", "tidewell: progress: CurrentLevel needs a whole number from 0 to 429496727"},
        {"set CurrentLevel -1", "tidewell: progress: CurrentLevel needs a whole number from 0 to 429496727"},
        {"set CurrentStage 5", "tidewell: progress: CurrentStage needs a whole number from 0 to 4"},
        {"set Money nan", "tidewell: progress: Money needs a finite float"},
        {"set Money -inf", "tidewell: progress: Money needs a finite float"},
        {"set BestTime 1e39", "tidewell: progress: BestTime needs a finite float"},
        {"set BestMobs 12abc", "tidewell: progress: BestMobs needs a finite float"},
        {"set BestMobs ''", "tidewell: progress: BestMobs needs a finite float"},
        {"set BestMobs ' 1'", "tidewell: progress: BestMobs needs a finite float"},
        {"set CurrentLevel", "tidewell: progress: set takes KEY VALUE"},
        {"set CurrentLevel 1 2", "tidewell: progress: set takes KEY VALUE"},
        {"get", "tidewell: progress: get takes one KEY"},
        {"list all", "tidewell: progress: list takes no arguments"},
        {"reset now", "tidewell: progress: reset takes no arguments"},
        {"", "tidewell: progress needs list, get KEY, set KEY VALUE or reset"},
        {"frobnicate", "tidewell: progress: unknown command \"frobnicate\""},
        {"--force reset", "tidewell: progress: unknown option \"--force\""},
        {"list --data-dir", "tidewell: progress: --data-dir needs a value"},
    };
    // The trace lives inside the lambda, so a failure names only the arguments of the case that
    // caused it.
    const auto refuse = [this](const std::string& args, const std::string& start) {
        SCOPED_TRACE(args);
        testing_support::ExpectRefused(Progress(args), start);
    };
    for (const auto& [args, start] : cases) refuse(args, start);
    // This must come before the first successful set, which creates the directory.
    EXPECT_FALSE(fs::exists(data)) << "refused before the store was opened";

    // Over a stored value, a refused one leaves it as it was.
    Ok("set CurrentLevel 3");
    refuse("set CurrentLevel 3x", "tidewell: progress: CurrentLevel needs a whole number");
    EXPECT_EQ(Ok("get CurrentLevel"), "3\n");
}

TEST_F(ProgressCommandTest, ValuesTheGameWouldNotReadAreMarked)
{
    {
        // Written through the store itself, because the command refuses unknown keys and stores
        // each value with the key's own type.
        SettingsStore store = Store();
        store.SetString("Money", "lots");
        store.SetFloat("CurrentStage", 2.0f);
        store.SetInt("Foo", 5);
    }
    const std::string list = Ok("list");
    // The leading line break ties the match to the start of a line. It works because CurrentStage
    // is not the first line of the list.
    EXPECT_NE(list.find("\nCurrentStage float 2 (wrong type: the game reads int32, so this counts as absent)\n"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("\nMoney string \"lots\" (wrong type: the game reads float, so this counts as absent)\n"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("\nFoo int32 5 (not a progress key)\n"), std::string::npos) << list;

    // get gives what the game reads: a default, or a fault when the key has none.
    EXPECT_EQ(Ok("get CurrentStage"), "0\n");
    // Money has no default to fall back on, so get fails where CurrentStage above printed 0 with
    // status 0.
    const ToolRun money = Progress("get Money");
    EXPECT_EQ(money.Status, 2);
    EXPECT_EQ(money.Err, "tidewell: progress: Money holds a string, not a float (when absent: the authored starting "
                         "balance)\n");
    const ToolRun flag = Progress("get NewGamePlus");
    EXPECT_EQ(flag.Status, 2);
    EXPECT_EQ(flag.Err, "tidewell: progress: NewGamePlus is not stored (when absent: only its presence counts)\n");
    // reset also removes the unknown key and the values of the wrong type, not just the progress
    // keys that read well.
    EXPECT_EQ(Ok("reset"), "deleted 3 keys\n");
}

TEST_F(ProgressCommandTest, ValuesBeyondWhatTheGameReadsAreMarkedAndReadAsAbsent)
{
    // This goes first: it creates the store that the statements below insert into, and closes it
    // before the file is edited from outside.
    Store().SetInt("CurrentLevel", 2147483647);
    // 4294967296 is 2 to the power of 32, which cut to 32 bits would turn into 0, a valid stage.
    // 1e308 fits a double but not a float. The last row puts text where a number belongs.
    testing_support::EditStoreFile(data / "progress.db", "INSERT INTO settings VALUES('CurrentStage', 1, 4294967296, NULL, NULL);"
                                                         "INSERT INTO settings VALUES('Money', 2, NULL, 1e308, NULL);"
                                                         "INSERT INTO settings VALUES('BestTime', 2, NULL, 'long', NULL)");
    // Progress instead of Ok, since unreadable values give status 2 and a message although the
    // list is still printed in full.
    const ToolRun list = Progress("list");
    for (const char* line : {
             "CurrentLevel int32 2147483647 (out of range: the game reads 0 to 429496727, so this counts as absent)\n",
             "CurrentStage int32 - (wrong type: it holds 4294967296, beyond the int32 range, so this counts as absent)\n",
             "Money float - (wrong type: it holds 1e+308, beyond the float range, so this counts as absent)\n",
             "BestTime float - (wrong type: it holds the text \"long\" where a float belongs, so this counts as absent)\n"})
        EXPECT_NE(list.Out.find(line), std::string::npos) << line << list.Out;
    // The store says once which values it cannot read.
    EXPECT_EQ(list.Status, 2);
    EXPECT_NE(list.Err.find("SettingsStore: \"Money\" in "), std::string::npos) << list.Err;
    // This level is a readable int32 that is merely out of range, so get prints the default with
    // status 0. The unreadable Money in the same store does not disturb it.
    EXPECT_EQ(Ok("get CurrentLevel"), "0\n");
    // Here the stored value itself cannot be read: the default is still printed, but the status is
    // 2.
    const ToolRun stage = Progress("get CurrentStage");
    EXPECT_EQ(stage.Out, "0\n");
    EXPECT_EQ(stage.Status, 2);
}

TEST_F(ProgressCommandTest, ChangesToAStoreAnotherGameHoldsAreRefused)
{
    // Also creates the data directory, without which the lock file could not be opened.
    Ok("set CurrentLevel 3");
    // A game holds the store as the game does: by the lock beside it.
    const int lock = ::open((data / "progress.db.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    // Without waiting, so a lock still held by the command before would fail the test instead of
    // hanging it.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    for (const char* args : {"reset", "set CurrentStage 2"}) {
        SCOPED_TRACE(args);
        const ToolRun run = Progress(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "") << "not \"deleted 1 key\"";
        EXPECT_NE(run.Err.find("another game is using"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("changed nothing"), std::string::npos) << run.Err;
    }
    EXPECT_EQ(Progress("get CurrentLevel").Out, "3\n") << "what it holds is still read";
    ::close(lock);
    // Closing the descriptor has released the lock. The stage still reads as its default and reset
    // finds a single key, so neither refused command changed the store.
    EXPECT_EQ(Ok("get CurrentStage"), "0\n");
    EXPECT_EQ(Ok("reset"), "deleted 1 key\n");
}

TEST_F(ProgressCommandTest, AProblemWithTheStoreIsReportedWithStatusTwo)
{
    fs::create_directories(data);
    // The temporary stream is closed at the end of the statement, so all 4096 bytes are in the
    // file before the command opens it.
    std::ofstream(data / "progress.db", std::ios::binary) << std::string(4096, 'x');
    const ToolRun run = Progress("list");
    EXPECT_EQ(run.Status, 2);
    // The list on stdout is complete and usable; only the status and stderr tell that the old
    // store was set aside.
    EXPECT_EQ(run.Out, FRESH_LIST) << "the fresh store that took the damaged one's place";
    EXPECT_NE(run.Err.find("tidewell: progress: SettingsStore: the store at"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("moved it to"), std::string::npos) << run.Err;
}

TEST_F(ProgressCommandTest, HelpNamesEveryKeyAndItsType)
{
    const ToolRun run = testing_support::RunTidewell("progress --help", dir.Path(), dir);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind("usage: tidewell progress", 0), 0u) << run.Out;
    // Keys built from parts are listed by their pattern. The last text stops after "absent:", so
    // the wording that follows it is left open.
    for (const char* line : {"  Money float, absent: the authored starting balance\n",
                             "  CurrentStage int32 0..4, absent: 0\n",
                             "  Purchased<shop type><index> int32, absent: 0\n",
                             "  TowerParamsMultiplier<specific key> float, absent:"})
        EXPECT_NE(run.Out.find(line), std::string::npos) << line;
    const ToolRun top = testing_support::RunTidewell("--help", dir.Path(), dir);
    EXPECT_NE(top.Out.find("tidewell progress [--data-dir DIR] list | get KEY | set KEY VALUE | reset"), std::string::npos);
    EXPECT_NE(top.Out.find("--events FILE"), std::string::npos);
}
