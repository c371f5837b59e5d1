#pragma once

#include "engine/platform/Runtime.h"
#include "game/flow/GameSetup.h"
#include "game/services/VibratorWrapper.h"
#include "game/ui/ProgressNotice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <string>

namespace testing_support {

// A runtime for game tests: the game's formats, its progress store and analytics file opened
// in a temp directory, and an empty running scene.
class GameTestRuntime {
public:
    explicit GameTestRuntime(const std::string& sceneName = "Test")
        : _rt(sceneName)
    {
        _rt.Runtime().OpenStore(_dir.Path() / "progress.db");
        _rt.Runtime().OpenAnalytics(_dir.Path() / "analytics.jsonl");
        game::RegisterGameFormats(_rt.Runtime().Assets());
        game::VibratorWrapper::Reset();
        game::ProgressNotice::Reset();
    }

    engine::Runtime& Runtime() { return _rt.Runtime(); }
    engine::Scene& Scene() { return _rt.Scene(); }
    engine::Scene& Active() { return _rt.Runtime().Scenes().Active(); }
    engine::SettingsStore& Store() { return _rt.Runtime().Store(); }
    const TempDir& Dir() const { return _dir; }
    void Frames(int count, float seconds = 1.0f / 60.0f) { _rt.Frames(count, seconds); }

private:
    TempDir _dir;
    TestRuntime _rt;
};

} // namespace testing_support
