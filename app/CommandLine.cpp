/*
 * Turns the game's arguments into a GameOptions record. ParseGameOptions goes through them once
 * from left to right, sends numbers through ParseInteger or ParseNumber for their ranges, and at
 * the end refuses flags that cannot go together. Bad input is thrown as a UsageError naming the
 * flag or text at fault, and the first one ends the parse, so a caller never gets a half-read
 * record. A value flag given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

const char* UsageText()
{
    return "usage: tidewell [options]            play (a window when there is a display)\n"
           "       tidewell grid MAP.tmj         print the ground grid of a stage map\n"
           "       tidewell path MAP.tmj --from X,Y --to X,Y [--flying] [--busy X,Y ...]\n"
           "       tidewell progress [--data-dir DIR] list | get KEY | set KEY VALUE | reset\n"
           "                                     show or edit the saved progress\n"
           "       tidewell icons [--out DIR] [--size N]\n"
           "                                     draw the pictures of the catalogue items, stage maps and skins\n"
           "       tidewell balance [--seeds N] [--stages LIST] [--pass K] [--autoplay passive] ...\n"
           "                                     play stages with the autoplayer and print a table of the runs\n"
           "options:\n"
           "  --headless           run without a window at a constant frame time\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             seed of the game's random numbers (default 1)\n"
           "  --data-dir DIR       where progress is stored (default $XDG_DATA_HOME/tidewell)\n"
           "  --assets DIR         the game's assets directory\n"
           "  --scene NAME         start in this scene instead of the boot scene\n"
           "  --input FILE         replay an input script\n"
           "  --autoplay [passive] let the built-in player play; passive, it starts the stage and\n"
           "                       walks to and fro without fighting, so the stage is lost\n"
           "  --stats              print frame and physics step times and the speed at the end\n"
           "  --debug-console      show the testers' panel in the hub that jumps to any stage\n"
           "  --events FILE        write the run's game events to FILE as JSON lines\n"
           "  --record-audio FILE  record the run's sound mix into a WAV file (--headless only)\n"
           "  --screenshot FILE    render the last frame into a PNG file (in the window, not --headless)\n"
           "  --size WxH           window size (default 1280x720)\n"
           "  --speed 1|2|3        engine frames per shown frame the window starts at (default 1)\n";
}

std::filesystem::path DefaultAssetsDir()
{
    // A variable set to nothing counts as unset, and the directory fixed at build time is used.
    if (const char* env = std::getenv("TIDEWELL_ASSETS"); env && *env) return env;
    return TIDEWELL_DEFAULT_ASSETS;
}

int64_t ParseInteger(const std::string& flag, const std::string& text, int64_t min, int64_t max)
{
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text has its own test: strtoll then leaves end at the terminator and returns 0, which
    // would pass as a number. "12x" fails because end stops at the x.
    if (text.empty() || *end != '\0' || errno != 0 || v < min || v > max)
        throw UsageError(flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not \"" + text + "\"");
    return v;
}

double ParseNumber(const std::string& flag, const std::string& text, double min, double max)
{
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". A nan compares false with both bounds, so the range test
    // alone would let it through.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v < min || v > max)
        throw UsageError(flag + " needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not \"" + text + "\"");
    return v;
}

GameOptions ParseGameOptions(const std::vector<std::string>& args)
{
    GameOptions o;
    o.AssetsDir = DefaultAssetsDir();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            // Moves i onto the value, so the loop does not read it as an option. The value is
            // taken as it stands, even if it begins with dashes.
            return args[++i];
        };
        // --help and --has-client only set flags: parsing goes on, so "--help --frames x" still
        // throws for the x.
        if (a == "--headless") o.Headless = true;
        else if (a == "--seconds") o.Seconds = ParseNumber(a, value(), 0.0, 1e7);
        else if (a == "--frames") o.Frames = ParseInteger(a, value(), 0, 1'000'000'000);
        else if (a == "--seed") o.Seed = static_cast<uint64_t>(ParseInteger(a, value(), 0, INT64_MAX));
        else if (a == "--data-dir") o.DataDir = value();
        else if (a == "--assets") o.AssetsDir = value();
        else if (a == "--scene") o.Scene = value();
        else if (a == "--input") o.InputScript = value();
        else if (a == "--autoplay") {
            o.Autoplay = true;
            // The word is optional, so it is looked at before it is taken: in "--autoplay --stats"
            // the index stays put and --stats is read next as an option.
            if (i + 1 < args.size() && args[i + 1] == "passive") {
                o.AutoplayPassive = true;
                ++i;
            }
        }
        else if (a == "--stats") o.Stats = true;
        else if (a == "--debug-console") o.DebugConsole = true;
        else if (a == "--screenshot") o.Screenshot = value();
        else if (a == "--events") o.EventsFile = value();
        else if (a == "--record-audio") o.RecordAudio = value();
        else if (a == "--has-client") o.HasClientQuery = true;
        else if (a == "--help" || a == "-h") o.Help = true;
        else if (a == "--speed") o.Speed = static_cast<int>(ParseInteger(a, value(), 1, 3));
        else if (a == "--size") {
            const std::string& v = value();
            // "1280x720" splits at index 4 into 1280 and 720. In "640x480x2" the second part is
            // "480x2", which ParseInteger refuses.
            const size_t x = v.find('x');
            if (x == std::string::npos) throw UsageError("--size needs WIDTHxHEIGHT, not \"" + v + "\"");
            o.Width = static_cast<int>(ParseInteger("--size", v.substr(0, x), 64, 16384));
            o.Height = static_cast<int>(ParseInteger("--size", v.substr(x + 1), 64, 16384));
        } else throw UsageError("unknown option \"" + a + "\" (see tidewell --help)");
    }
    // These checks wait until all arguments are read, so the order of the flags does not matter.
    // This one asks whether both flags were given, not for their values: "--seconds 0 --frames 5"
    // is refused too.
    if (o.Seconds && o.Frames) throw UsageError("give --seconds or --frames, not both");
    if (o.InputScript && o.Autoplay) throw UsageError("give --input or --autoplay, not both");
    if (o.RecordAudio && !o.Headless) throw UsageError("--record-audio needs --headless: the window plays the sound instead");
    if (o.Screenshot && o.Headless) throw UsageError("--screenshot needs the window: a --headless run draws nothing");
    if (o.Speed && o.Headless) throw UsageError("--speed is for the window: a --headless run shows no frames");
    return o;
}

} // namespace app
