#pragma once

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Vibrator.h"
#include "game/flow/GameSetup.h"
#include "game/services/VibratorWrapper.h"
#include "game/ui/ProgressNotice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <memory>
#include <string>

namespace testing_support {

// A runtime for game tests: the game's formats, a fresh progress store and analytics file in
// a temp directory, a recording vibrator, and an empty running scene.
class GameTestRuntime {
public:
    explicit GameTestRuntime(const std::string& sceneName = "Test")
        : _store(std::make_unique<engine::SettingsStore>(_dir.Path() / "progress.db")),
          _analytics(std::make_unique<engine::AnalyticsService>(_dir.Path() / "analytics.jsonl")), _rt(sceneName)
    {
        game::RegisterGameFormats(_rt.Runtime().Assets());
        engine::Vibrator::Instance().SetAvailable(true);
        engine::Vibrator::Instance().ClearPulses();
        game::VibratorWrapper::Reset();
        game::ProgressNotice::Reset();
    }

    engine::Runtime& Runtime() { return _rt.Runtime(); }
    engine::Scene& Scene() { return _rt.Scene(); }
    engine::Scene& Active() { return _rt.Runtime().Scenes().Active(); }
    engine::SettingsStore& Store() { return *_store; }
    const TempDir& Dir() const { return _dir; }
    void Frames(int count, float seconds = 1.0f / 60.0f) { _rt.Frames(count, seconds); }

private:
    TempDir _dir;
    std::unique_ptr<engine::SettingsStore> _store;
    std::unique_ptr<engine::AnalyticsService> _analytics;
    TestRuntime _rt;
};

} // namespace testing_support
