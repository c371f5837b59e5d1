/*
 * Plays stages in child processes of this same program and tabulates how they went. Run parses the
 * flags, works out the stages and lays out a vector with one StageRun per stage and seed. PlayAll
 * takes each through up to four processes, three that set the saved progress and one that plays.
 * The children report back through files in their run's directory, and ReadFigures turns the
 * events file into the Figures that PrintTable reduces to medians. PlayAll keeps pointers into the
 * vector and PrintTable indexes it, so its size and order must stay fixed once playing starts.
 */
#include "app/BalanceCommand.h"

#include "app/CommandLine.h"
#include "game/services/Progress.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace app {

namespace {

constexpr const char* HELP =
    "usage: tidewell balance [--seeds N] [--stages LIST] [--pass K] [--money M] [--autoplay passive]\n"
    "                        [--jobs J] [--seconds S] [--assets DIR]\n"
    "Plays every stage (or those of LIST: LEVEL-STAGE or LEVEL, counted from 1, separated by\n"
    "commas) with the autoplayer once per seed 1..N (default 10), on pass K of the level list\n"
    "(default 0) with M money in the store for upgrades (default 0), J processes at once (default: the cores), each run at most S seconds of game\n"
    "time (default 900), and prints per stage the wins and the medians of the seconds, the\n"
    "player's health left, the lowest essential durability left, the mobs destroyed, the towers\n"
    "placed and the money earned.\n";
constexpr double FRAMES_PER_SECOND = 60.0;
constexpr auto POLL = std::chrono::milliseconds(10);
constexpr int GAME_PHASE = 3;

// Both numbers count from 0 here and from 1 wherever a person reads or types them, so "2-3" on the
// command line is {1, 2}.
struct StageId {
    int Level = 0; // zero-based
    int Stage = 0;
};

struct Options {
    int Seeds = 10;
    std::string StageList;
    int Pass = 0;
    int Money = 0; // what the store holds before the stage, for the autoplayer's upgrades
    bool Passive = false;
    // Parse puts the core count here before it reads the flags; with 0, PlayAll would never launch
    // a run and never return.
    int Jobs = 0;
    double Seconds = 900.0;
    std::filesystem::path AssetsDir;
};

// What one run's events file says about its stage.
struct Figures {
    // While this is false no stage_end line has been read: the win, seconds, health and essential
    // stay at zero, though mobs, towers and money hold what was counted up to then.
    bool Ended = false;
    bool Won = false;
    double Seconds = 0.0;
    double Health = 0.0;
    double Essential = 0.0;
    double Mobs = 0.0;
    double Towers = 0.0;
    double Money = 0.0;
};

struct StageRun {
    StageId Stage;
    int Seed = 0;
    std::filesystem::path Dir;
    int Phase = 0; // 0 to 2: the progress set (level, stage, money); 3: the game
    pid_t Pid = -1;
    bool Stopped = false;
    bool Fault = false;
    Figures Result;
};

// Accepts text only if strtol consumes all of it: "12x" leaves end on the x and throws. Empty text
// needs its own test, because end then already points at the terminator and the value would pass
// for 0. The range is checked on the long, before the cast could cut it.
int Integer(const std::string& flag, const std::string& text, int min, int max)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < min || value > max)
        throw UsageError(flag + " needs a whole number " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" + text + "\"");
    return static_cast<int>(value);
}

Options Parse(const std::vector<std::string>& args)
{
    Options o;
    o.AssetsDir = DefaultAssetsDir();
    o.Jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value (see tidewell balance --help)");
            return args[++i];
        };
        if (a == "--seeds") o.Seeds = Integer(a, value(), 1, 1000);
        else if (a == "--stages") o.StageList = value();
        else if (a == "--pass") o.Pass = Integer(a, value(), 0, 100);
        else if (a == "--money") o.Money = Integer(a, value(), 0, 10'000'000);
        else if (a == "--jobs") o.Jobs = Integer(a, value(), 1, 256);
        else if (a == "--seconds") o.Seconds = Integer(a, value(), 1, 1'000'000);
        else if (a == "--assets") o.AssetsDir = value();
        else if (a == "--autoplay") {
            const std::string& mode = value();
            if (mode != "passive" && mode != "full") throw UsageError("--autoplay is \"full\" or \"passive\", not \"" + mode + "\"");
            o.Passive = mode == "passive";
        } else throw UsageError("balance: unknown argument \"" + a + "\" (see tidewell balance --help)");
    }
    return o;
}

// The number of stages of each level of the level list: every level has the game's five (the
// game refuses a list that does not), so the levels are counted by their stage lists.
std::vector<int> LevelSizes(const std::filesystem::path& assetsDir)
{
    const std::filesystem::path file = assetsDir / "data/LevelData.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    int levels = 0;
    // Searches for the quoted key as plain text rather than parsing the JSON, so three occurrences
    // anywhere in the file make three levels, and the result has three entries of
    // STAGES_PER_LEVEL.
    for (size_t at = content.find("\"_stagesPrefabs\""); at != std::string::npos; at = content.find("\"_stagesPrefabs\"", at + 1))
        ++levels;
    if (levels == 0) throw std::runtime_error("data/LevelData.json: the level list is empty");
    return std::vector<int>(static_cast<size_t>(levels), game::Progress::STAGES_PER_LEVEL);
}

std::vector<StageId> Stages(const std::string& list, const std::vector<int>& sizes)
{
    std::vector<StageId> stages;
    if (list.empty()) {
        for (int level = 0; level < static_cast<int>(sizes.size()); ++level) {
            for (int stage = 0; stage < sizes[level]; ++stage) stages.push_back({level, stage});
        }
        return stages;
    }
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        // "2-3" gives level index 1 and stage index 2. In "2" find returns npos, so substr takes
        // the whole item and all stages of that level are added. An empty item, as between two
        // commas, is refused by Integer.
        const size_t dash = item.find('-');
        const int level = Integer("--stages", item.substr(0, dash), 1, static_cast<int>(sizes.size())) - 1;
        if (dash == std::string::npos) {
            for (int stage = 0; stage < sizes[level]; ++stage) stages.push_back({level, stage});
        } else {
            stages.push_back({level, Integer("--stages", item.substr(dash + 1), 1, sizes[level]) - 1});
        }
    }
    if (stages.empty()) throw UsageError("--stages names no stage");
    return stages;
}

std::filesystem::path SelfPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find this program's own file: " + error.message());
    return self;
}

// Gives the arguments for the run's current phase, without the program's name, which Spawn puts in
// front. The game comes last because the three settings must be stored before it starts.
std::vector<std::string> Command(const StageRun& run, const Options& o, int levelCount)
{
    const std::string dir = run.Dir.string();
    if (run.Phase == 0) {
        // Each pass shifts the level by the length of the list: with 8 levels, pass 2 and level
        // index 2, the stored level is 2 + 2 * 8 = 18.
        const int level = run.Stage.Level + o.Pass * levelCount;
        return {"progress", "--data-dir", dir, "set", "CurrentLevel", std::to_string(level)};
    }
    if (run.Phase == 1) return {"progress", "--data-dir", dir, "set", "CurrentStage", std::to_string(run.Stage.Stage)};
    if (run.Phase == 2) return {"progress", "--data-dir", dir, "set", "Money", std::to_string(o.Money)};
    std::vector<std::string> args = {"--headless", "--scene", "LevelScene", "--autoplay"};
    // The game takes "passive" only as the word directly after --autoplay, so it has to go in
    // before the rest.
    if (o.Passive) args.emplace_back("passive");
    // The child keeps the time limit itself: if --seconds runs out before the stage is over, no
    // stage_end line is written and PlayAll marks the run as a fault.
    const std::vector<std::string> rest = {"--seed", std::to_string(run.Seed), "--seconds", std::to_string(static_cast<int>(o.Seconds)),
                                           "--data-dir", dir, "--events", (run.Dir / "events.jsonl").string(),
                                           "--assets", o.AssetsDir.string()};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

pid_t Spawn(const std::filesystem::path& self, const std::vector<std::string>& args, const std::filesystem::path& log)
{
    // execv wants writable char pointers, and these point into the strings of all, so all must not
    // change after argv is filled. Everything is built before the fork, which leaves the child
    // only system calls to make.
    std::vector<std::string> all = {self.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot start a run: ") + std::strerror(errno));
    if (pid == 0) {
        // The run's own output goes to its log, so the table stays readable.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output that the
        // child has copied from the parent, and 127 makes the phase fail in PlayAll.
        _exit(127);
    }
    return pid;
}

// The raw text of `field`'s value on an events line (the file's own fixed form: `"name":value`,
// texts in quotes without their quotes); empty when the line has no such field.
std::string Field(const std::string& line, const std::string& field)
{
    // The quotes and colon belong to the key, so asking for "health" does not match a longer name
    // that ends in it. From {"event":"money","balance":150} the fields event and balance give
    // money and 150.
    const std::string key = "\"" + field + "\":";
    const size_t at = line.find(key);
    if (at == std::string::npos) return {};
    const size_t start = at + key.size();
    if (start < line.size() && line[start] == '"') return line.substr(start + 1, line.find('"', start + 1) - start - 1);
    return line.substr(start, line.find_first_of(",}", start) - start);
}

double NumberField(const std::string& line, const std::string& field)
{
    const std::string text = Field(line, field);
    return text.empty() || text == "null" ? 0.0 : std::strtod(text.c_str(), nullptr);
}

// Reads the file from its beginning on every call, so it serves both to poll a game that is still
// writing and to take the final figures. A file that does not exist yet leaves Ended false.
Figures ReadFigures(const std::filesystem::path& events, double startMoney)
{
    Figures f;
    std::ifstream in(events);
    std::string line;
    double startFrame = 0.0;
    double balance = startMoney; // what the store was given
    while (std::getline(in, line)) {
        if (line.empty() || line.back() != '}') break; // a line still being written
        const std::string name = Field(line, "event");
        const double frame = NumberField(line, "frame");
        if (name == "stage_start") startFrame = frame;
        else if (name == "mob_destroyed") f.Mobs += 1.0;
        else if (name == "tower_placed") f.Towers += 1.0;
        else if (name == "money") {
            const double now = NumberField(line, "balance");
            // Only rises count as earned, since spending lowers the balance: from 100, balances of
            // 150, 120 and 140 add 50, 0 and 20, together 70.
            if (now > balance) f.Money += now - balance;
            balance = now;
        } else if (name == "stage_end") {
            f.Ended = true;
            f.Won = Field(line, "won") == "1";
            f.Health = NumberField(line, "health");
            f.Essential = NumberField(line, "essential");
            f.Seconds = (frame - startFrame) / FRAMES_PER_SECOND;
            // Later lines are left out, so what the game does between the stage's end and its
            // SIGTERM cannot change the figures.
            return f;
        }
    }
    return f;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // With an even count the two middle values are averaged: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5,
    // while 1, 3, 5 gives 3.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string Fixed(double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// Plays every run, `jobs` processes at once; a run is stopped once its stage has ended.
void PlayAll(std::vector<StageRun>& runs, const Options& o, int levelCount)
{
    const std::filesystem::path self = SelfPath();
    size_t next = 0;
    size_t finished = 0;
    std::vector<StageRun*> running;
    const auto launch = [&](StageRun& run) { run.Pid = Spawn(self, Command(run, o, levelCount), run.Dir / "log.txt"); };
    while (finished < runs.size()) {
        // A run holds one slot for all its phases and has one process at a time, so at most Jobs
        // processes are alive.
        while (static_cast<int>(running.size()) < o.Jobs && next < runs.size()) {
            StageRun& run = runs[next++];
            std::filesystem::create_directories(run.Dir);
            launch(run);
            running.push_back(&run);
        }
        std::this_thread::sleep_for(POLL);
        for (auto it = running.begin(); it != running.end();) {
            StageRun& run = **it;
            int status = 0;
            const pid_t done = waitpid(run.Pid, &status, WNOHANG);
            if (done == 0) {
                // Only the game phase is given an events file. After the SIGTERM the run keeps its
                // slot until waitpid reports the exit.
                if (run.Phase == GAME_PHASE && !run.Stopped && ReadFigures(run.Dir / "events.jsonl", o.Money).Ended) {
                    kill(run.Pid, SIGTERM);
                    run.Stopped = true;
                }
                ++it;
                continue;
            }
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // A setting process that exits with 0 hands over to the next phase; one that fails
            // ends the run here with empty figures, and the game is never started.
            if (run.Phase < GAME_PHASE && ok) {
                ++run.Phase;
                launch(run);
                ++it;
                continue;
            }
            // Read once more after the exit, as the end may have been written since the last poll.
            // The game's exit status plays no part, since the SIGTERM may have killed it; the
            // stage's end in the file decides.
            if (run.Phase == GAME_PHASE) run.Result = ReadFigures(run.Dir / "events.jsonl", o.Money);
            run.Fault = !run.Result.Ended;
            ++finished;
            it = running.erase(it);
        }
    }
}

void PrintTable(const std::vector<StageRun>& runs, const std::vector<StageId>& stages, const Options& o, std::ostream& out)
{
    out << "| stage | wins | seconds | health | essential | mobs | towers | money |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (size_t s = 0; s < stages.size(); ++s) {
        int wins = 0;
        std::vector<double> seconds, health, essential, mobs, towers, money;
        for (int i = 0; i < o.Seeds; ++i) {
            // Run adds the runs stage by stage with seeds in order, so with 10 seeds the third
            // seed of the stage at index 2 is at 2 * 10 + 2 = 22. A run without its stage's end is
            // counted too, its zeros pulling the medians down.
            const Figures& f = runs[s * o.Seeds + i].Result;
            wins += f.Won ? 1 : 0;
            seconds.push_back(f.Seconds);
            health.push_back(f.Health * 100.0);
            essential.push_back(f.Essential * 100.0);
            mobs.push_back(f.Mobs);
            towers.push_back(f.Towers);
            money.push_back(f.Money);
        }
        out << "| " << stages[s].Level + 1 << '-' << stages[s].Stage + 1 << " | " << wins << '/' << o.Seeds << " | "
            << Fixed(Median(seconds), 1) << " | " << Fixed(Median(health), 0) << "% | " << Fixed(Median(essential), 0)
            << "% | " << Fixed(Median(mobs), 0) << " | " << Fixed(Median(towers), 0) << " | " << Fixed(Median(money), 0) << " |\n";
    }
}

} // namespace

BalanceCommand::BalanceCommand(std::vector<std::string> args) : _args(std::move(args))
{
}

int BalanceCommand::Run(std::ostream& out) const
{
    if (!_args.empty() && (_args.front() == "--help" || _args.front() == "-h")) {
        out << HELP;
        return 0;
    }
    const Options o = Parse(_args);
    const std::vector<int> sizes = LevelSizes(o.AssetsDir);
    const std::vector<StageId> stages = Stages(o.StageList, sizes);

    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char base[] = "/tmp/tidewell-balance-XXXXXX";
    if (!mkdtemp(base)) throw std::runtime_error(std::string("cannot make a directory for the runs: ") + std::strerror(errno));
    std::vector<StageRun> runs;
    for (const StageId& stage : stages) {
        for (int seed = 1; seed <= o.Seeds; ++seed) {
            StageRun run;
            run.Stage = stage;
            run.Seed = seed;
            run.Dir = std::filesystem::path(base) /
                      (std::to_string(stage.Level + 1) + "-" + std::to_string(stage.Stage + 1) + "-" + std::to_string(seed));
            runs.push_back(std::move(run));
        }
    }
    const auto start = std::chrono::steady_clock::now();
    PlayAll(runs, o, static_cast<int>(sizes.size()));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    PrintTable(runs, stages, o, out);
    out << "\n" << runs.size() << " runs (pass " << o.Pass << ", money " << o.Money << ", autoplay " << (o.Passive ? "passive" : "full") << ") in "
        << Fixed(wall, 1) << " s with " << o.Jobs << " processes on " << std::thread::hardware_concurrency() << " cores\n";
    int faults = 0;
    for (const StageRun& run : runs) {
        if (!run.Fault) continue;
        ++faults;
        std::fprintf(stderr, "tidewell: balance: stage %d-%d seed %d did not reach the stage's end (see %s)\n", run.Stage.Level + 1,
                     run.Stage.Stage + 1, run.Seed, (run.Dir / "log.txt").c_str());
    }
    if (faults > 0) return 2; // the runs' directories stay for a look
    std::filesystem::remove_all(base);
    return 0;
}

} // namespace app
