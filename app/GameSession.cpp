#include "app/GameSession.h"

#include "app/ClientRunner.h"
#include "app/DebugLog.h"
#include "app/FrameStats.h"
#include "app/InputScriptCheck.h"
#include "app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/Scene.h"
#include "game/flow/EndlessModeManager.h"
#include "game/services/GameEvents.h"
#include "game/flow/GameSetup.h"
#include "game/flow/GameSpeed.h"
#include "game/flow/LevelDebugConsole.h"
#include "game/flow/StageManager.h"
#include "game/drivers/AutoPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

namespace {
constexpr double DEFAULT_HEADLESS_SECONDS = 60.0;

// Reads a scene file and everything it refers to, building nothing that runs, and checks the
// authored values the game could not play. Adds the names an input script may use.
void CheckSceneFile(engine::Runtime& runtime, const std::string& path, InputScriptNames& names)
{
    engine::Scene scratch("Validation", -1, false);
    runtime.Assets().LoadSceneFile(scratch, path);
    game::CheckAuthoredScene(scratch, path);
    names.Add(scratch.Roots());
}

// The --events file, open for the run and closed on every way out of it.
class EventsFile {
public:
    explicit EventsFile(const std::optional<std::filesystem::path>& path) : _path(path)
    {
        if (_path) game::GameEvents::Open(*_path);
    }
    ~EventsFile() { game::GameEvents::Close(); }
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

    // The run's exit status, or 2 (with a line on stderr) when some event was not written.
    int Finish(int status) const
    {
        if (game::GameEvents::Close()) return status;
        std::fprintf(stderr, "tidewell: could not write every event to %s\n", _path->c_str());
        return 2;
    }

private:
    std::optional<std::filesystem::path> _path;
};

// One line per stage that ends: "stage 1-2: won, 95.3 s, 11 mobs, reward 30" (level and stage
// counted from 1, as the game shows them).
void PrintStage(const game::StageReport& r)
{
    std::printf("stage %d-%d: %s, %.1f s, %d mobs, reward %d\n", r.Level + 1, r.Stage + 1, r.Won ? "won" : "lost",
                static_cast<double>(r.Seconds), r.Mobs, r.Reward);
    std::fflush(stdout);
}

// The stages of the run, for the summary, and how many of those won did not reach the store.
class StageTally {
public:
    explicit StageTally(const engine::SettingsStore& store)
        : _store(store), _token(game::StageManager::OnStageEnded.Add([this](const game::StageReport& r) { Add(r); }))
    {
    }
    ~StageTally() { game::StageManager::OnStageEnded.Remove(_token); }
    StageTally(const StageTally&) = delete;
    StageTally& operator=(const StageTally&) = delete;

    // Won stages whose progress is not in the store. Each write carries everything still
    // pending, so once nothing is pending every stage won before is saved.
    int Unsaved() const { return _store.HasUnsavedChanges() ? _unsaved : 0; }

    void PrintSummary() const
    {
        if (_won + _lost == 0) {
            std::printf("stages: none finished\n");
            return;
        }
        std::printf("stages: %d finished, %d won, %d lost, %.1f s of play", _won + _lost, _won, _lost, _seconds);
        if (Unsaved() > 0) std::printf(", %d won not saved", Unsaved());
        std::printf("\n");
    }

private:
    void Add(const game::StageReport& r)
    {
        PrintStage(r);
        ++(r.Won ? _won : _lost);
        _seconds += static_cast<double>(r.Seconds);
        // A win is saved when its stage ends (the waves' end wrote it).
        if (!_store.HasUnsavedChanges()) _unsaved = 0;
        else if (r.Won) ++_unsaved;
    }

    const engine::SettingsStore& _store;
    size_t _token;
    int _won = 0;
    int _lost = 0;
    int _unsaved = 0;
    double _seconds = 0.0;
};

// At the end of a run (after the store's last try, SaveNow): a line on stderr when progress
// did not all reach the store (the debug log has the store's reason). Returns `status`, or 2
// when progress was lost.
int CheckSaved(const engine::SettingsStore& store, const StageTally& stages, int status)
{
    if (!store.HasUnsavedChanges()) return status;
    const int unsaved = stages.Unsaved();
    std::fprintf(stderr, "tidewell: this run's progress was not saved to %s", store.Path().c_str());
    if (unsaved > 0) std::fprintf(stderr, " (%d won %s among it)", unsaved, unsaved == 1 ? "stage" : "stages");
    std::fprintf(stderr, "\n");
    return 2;
}

// One line per endless run that ends: "endless: survived 83.4 s, 17 mobs destroyed, money 83".
class EndlessTally {
public:
    EndlessTally() : _token(game::EndlessModeManager::OnRunEnded.Add([](const game::EndlessReport& r) { Print(r); })) {}
    ~EndlessTally() { game::EndlessModeManager::OnRunEnded.Remove(_token); }
    EndlessTally(const EndlessTally&) = delete;
    EndlessTally& operator=(const EndlessTally&) = delete;

private:
    static void Print(const game::EndlessReport& r)
    {
        std::printf("endless: survived %.1f s, %d mobs destroyed, money %d\n", static_cast<double>(r.Seconds), r.Mobs,
                    r.Money);
        std::fflush(stdout);
    }

    size_t _token;
};
} // namespace

GameSession::GameSession(GameOptions options) : _options(std::move(options)) {}

int GameSession::Run()
{
    if (!_options.Headless && !HasWindowedClient()) {
        std::fprintf(stderr, "tidewell: this build has no windowed client; run with --headless\n");
        return 2;
    }
    if (!_options.Headless && !HasDisplay()) {
        std::fprintf(stderr, "tidewell: no display to open the game window on (DISPLAY is not set); run with --headless\n");
        return 2;
    }
    StopSignals stopSignals;
    engine::Runtime runtime({_options.AssetsDir, _options.Seed});
    game::RegisterGameFormats(runtime.Assets());

    // Every data file is read before anything is written, so a fault stops the run with
    // nothing stored.
    const std::vector<std::string>& build = runtime.Scenes().BuildList();
    if (build.empty()) throw engine::LoadError("scenes/build.json", "/scenes", "the build list has no scenes");
    InputScriptNames names;
    for (const std::string& scene : build) CheckSceneFile(runtime, "scenes/" + scene + ".json", names);
    const std::string first = _options.Scene.value_or(build.front());
    if (_options.Scene) CheckSceneFile(runtime, "scenes/" + first + ".json", names);
    game::CheckDataFiles(runtime.Assets());
    // Pictures, models and the font matter only to a window.
    if (!_options.Headless) CheckClientAssets(runtime.Assets());
    // Copies of templates made at run time: everything the scenes refer to is loaded by now.
    names.Add(runtime.Assets().TemplateStore().Roots());
    std::optional<engine::InputScript> script;
    if (_options.InputScript) {
        script = engine::InputScript::Load(*_options.InputScript);
        names.Check(*script, _options.InputScript->string());
    }
    EventsFile events(_options.EventsFile);
    if (_options.RecordAudio) {
        std::string error;
        if (!runtime.Audio().StartRecording(*_options.RecordAudio, error))
            throw std::runtime_error("cannot record the sound: " + error);
    }

    const std::filesystem::path dataDir = engine::DataDirectory::Resolve(_options.DataDir);
    DebugLog log(dataDir / LOG_FILE);
    runtime.OpenStore(dataDir / PROGRESS_FILE);
    runtime.OpenAnalytics(dataDir / "analytics.jsonl");
    engine::SettingsStore& store = runtime.Store();
    game::AutoPlayer autoplayer(_options.Seed, _options.AutoplayPassive ? game::AutoPlayer::Mode::PASSIVE
                                                                        : game::AutoPlayer::Mode::ACTIVE);
    StageTally stages(store);
    game::LevelDebugConsole::SetEnabled(_options.DebugConsole);
    EndlessTally endless;
    if (script) runtime.SetBeforeInput([&script](int64_t frame) { script->Apply(frame); });
    if (_options.Autoplay) runtime.SetBeforeInput([&autoplayer](int64_t frame) { autoplayer.Step(frame); });

    runtime.Scenes().OnSceneLoaded.Add([this](engine::Scene& scene) {
        _scenesVisited.push_back(scene.Name());
        std::printf("scene: %s (frame %lld, %.2f s)\n", scene.Name().c_str(),
                    static_cast<long long>(engine::Time::FrameCount()), engine::Time::FrameTime());
        std::fflush(stdout);
    });
    runtime.Loop().SetRecording(_options.Stats);
    game::GameSpeed::SetBase(_options.Speed.value_or(game::GameSpeed::MIN));
    // A replay plays the same wherever the window's focus goes.
    engine::AppFocus::SetFollowed(!script && !_options.Autoplay);
    runtime.Scenes().LoadSceneNow(first);

    if (!_options.Headless) {
        const int status = RunWindowed(runtime, _options);
        runtime.Analytics().Flush();
        store.SaveNow();
        return events.Finish(CheckSaved(store, stages, status));
    }
    const int64_t frames = _options.Frames ? *_options.Frames
                                           : static_cast<int64_t>(std::llround(_options.Seconds.value_or(DEFAULT_HEADLESS_SECONDS) /
                                                                               FIXED_FRAME_SECONDS));
    const auto wallStart = std::chrono::steady_clock::now();
    int64_t ran = 0;
    for (; ran < frames && StopSignals::Received() == 0; ++ran) runtime.Tick(FIXED_FRAME_SECONDS);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    runtime.Analytics().Flush();
    store.SaveNow();

    std::string path;
    for (const std::string& name : _scenesVisited) path += (path.empty() ? "" : " -> ") + name;
    std::printf("tidewell: ran %lld frames (%.1f s of game time) headless; scenes: %s\n", static_cast<long long>(ran),
                engine::Time::FrameTime(), path.c_str());
    if (_options.Autoplay) {
        std::printf("autoplay: %d joystick moves, %zu button presses, %d item taps\n", autoplayer.JoystickChanges(),
                    autoplayer.Presses().size(), autoplayer.ItemTaps());
        stages.PrintSummary();
    }
    if (_options.Stats) {
        std::printf("stats: physics step %s\n", DescribeDurations(runtime.Loop().FixedStepDurations()).c_str());
        std::printf("stats: frame %s\n", DescribeDurations(runtime.Loop().FrameDurations()).c_str());
        std::printf("stats: at the end %zu objects, %zu colliders, %zu trigger overlaps, %zu routines\n",
                    runtime.Scenes().Active().ObjectCount(), runtime.Physics().ColliderCount(),
                    runtime.Physics().TriggerPairCount(), runtime.Scenes().Active().Routines().Count());
        const double gameSeconds = static_cast<double>(ran) * FIXED_FRAME_SECONDS;
        std::printf("stats: speed %.0f game seconds per wall second (%.1f s of game time in %.2f s)\n",
                    wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0, gameSeconds, wallSeconds);
    }
    std::fflush(stdout);
    if (_options.RecordAudio && !runtime.Audio().StopRecording()) {
        std::fprintf(stderr, "tidewell: could not write all of the sound to %s\n", _options.RecordAudio->c_str());
        return events.Finish(2);
    }
    return events.Finish(CheckSaved(store, stages, 0));
}

} // namespace app
