#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// A bad flag or argument; the program prints it on one line and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frame time of headless runs, and of windowed runs that replay an input script, so a
// seed and a script give the same run in both.
inline constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;

struct GameOptions {
    bool Headless = false;
    std::optional<double> Seconds;
    std::optional<int64_t> Frames;
    uint64_t Seed = 1;
    std::optional<std::filesystem::path> DataDir;
    std::filesystem::path AssetsDir;
    std::optional<std::string> Scene;
    bool Stats = false;
    std::optional<std::filesystem::path> InputScript;
    bool Autoplay = false;
    // `--autoplay passive`: the built-in player only starts the stage and never fights.
    bool AutoplayPassive = false;
    // `--debug-console`: the testers' stage jump panel shows in the hub.
    bool DebugConsole = false;
    std::optional<std::filesystem::path> Screenshot;
    std::optional<std::filesystem::path> EventsFile;
    // `--record-audio FILE`: the run's mix as a stereo WAV (headless runs only).
    std::optional<std::filesystem::path> RecordAudio;
    // `--speed N`: engine frames per shown frame at the start (the HUD's fast-forward).
    std::optional<int> Speed;
    int Width = 1280;
    int Height = 720;
    bool HasClientQuery = false;
    bool Help = false;
};

// Reads the game's flags (everything after the program name).
GameOptions ParseGameOptions(const std::vector<std::string>& args);
// The assets directory: --assets, else $TIDEWELL_ASSETS, else the one this program was built with.
std::filesystem::path DefaultAssetsDir();
const char* UsageText();

// Helpers for the tool subcommands.
int64_t ParseInteger(const std::string& flag, const std::string& text, int64_t min, int64_t max);
double ParseNumber(const std::string& flag, const std::string& text, double min, double max);

} // namespace app
