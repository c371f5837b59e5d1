#pragma once

#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/services/GameConfig.h"
#include "game/flow/GameSetup.h"
#include "game/services/Progress.h"
#include "game/flow/StageManager.h"
#include "game/services/VibratorWrapper.h"
#include "tests/game/map/MapText.h"
#include "tests/support/StageScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The shipped level scene and hub on a copy of the game's assets whose level list is the
// test's own: `levels[i][j]` is the map of stage j of level i (each level takes five stage
// slots; a level given fewer maps repeats its last one). A fresh progress store and
// analytics file come with it; the scene is loaded by the test after it set the store.
class StageFixture {
public:
    explicit StageFixture(const std::vector<std::vector<std::string>>& levels)
        : _assets(WriteAssets(_dir, levels)),
          _runtime(engine::Runtime::Options{_assets, 1})
    {
        _runtime.OpenStore(_dir.Path() / "progress.db");
        _runtime.OpenAnalytics(_dir.Path() / "analytics.jsonl");
        game::RegisterGameFormats(_runtime.Assets());
        game::VibratorWrapper::Reset();
        game::GameConfig::SetPause(false);
    }

    // A 10 x 5 field: the start on the left of the middle row, the exit on its right.
    static std::vector<std::string> Field()
    {
        return {"..........", "..........", ".S......E.", "..........", ".........."};
    }
    // A spawner marker: `waves` as a map writes them ("2 x templates/mobs/Grunt.json over 4").
    static std::string Spawner(int id, int c, int r, int index, const std::string& waves)
    {
        return Point(id, "spawner", c, r) + R"(, "properties": [{"name": "index", "type": "int", "value": )" +
               std::to_string(index) + R"(}, {"name": "waves", "type": "string", "value": ")" + waves + "\"}]}";
    }
    static std::string Lighthouse(int id, int c, int r) { return Point(id, "essential", c, r) + "}"; }
    // The field with a lighthouse and one spawner of one grunt: a stage for scenes around it.
    static std::string QuietStage()
    {
        return Map(Field(), Lighthouse(10, 3, 1) + ", " + Spawner(11, 7, 0, 0, "1 x templates/mobs/Grunt.json over 5"));
    }
    static std::string Tutorial(int id, int c, int r, const std::string& tower)
    {
        return Point(id, "tutorial", c, r) + R"(, "properties": [{"name": "tower", "type": "string", "value": ")" + tower +
               "\"}]}";
    }
    // A travelling essential: a route over the tiles (column, row), from the first one on.
    static std::string Route(int id, const std::vector<std::pair<int, int>>& tiles)
    {
        std::string points;
        for (const auto& [c, r] : tiles) {
            if (!points.empty()) points += ", ";
            points += "{\"x\": " + std::to_string((c - tiles[0].first) * MapText::TILE) +
                      ", \"y\": " + std::to_string((r - tiles[0].second) * MapText::TILE) + "}";
        }
        std::string route = Point(id, "essential", tiles[0].first, tiles[0].second);
        route.replace(route.find("\"point\": true"), 13, "\"polyline\": [" + points + "]");
        return route + "}";
    }
    // A stage map from rows ('.' ground, 'S' start, 'E' end, see MapText) and markers.
    static std::string Map(const std::vector<std::string>& rows, const std::string& objects)
    {
        return MapText(rows).WithObjects(objects).Json();
    }

    // A copy of the game's assets in `dir` with this level list; returns its directory.
    static std::filesystem::path WriteAssets(const TempDir& dir, const std::vector<std::vector<std::string>>& levels)
    {
        const std::filesystem::path assets = CopyAssets(dir);
        std::string list;
        for (size_t i = 0; i < levels.size(); ++i) {
            std::string stages;
            for (size_t j = 0; j < static_cast<size_t>(game::StageManager::STAGES_PER_LEVEL); ++j) {
                const size_t given = std::min(j, levels[i].size() - 1);
                // Built by appending: gcc 12 warns wrongly about "literal" + string chains.
                std::string name = "T";
                name += std::to_string(i);
                name += '-';
                name += std::to_string(given);
                name += ".tmj";
                if (given == j) dir.Write(std::string("assets/maps/") += name, levels[i][given]);
                if (j) stages += ", ";
                stages += "\"maps/";
                stages += name;
                stages += '"';
            }
            list += std::string(i ? ", " : "") + "{\"_stagesPrefabs\": [" + stages + "]}";
        }
        dir.Write("assets/data/LevelData.json", "{\"type\": \"LevelData\", \"fields\": {\"_levels\": [" + list + "]}}");
        return assets;
    }

    void Load(const std::string& scene)
    {
        _runtime.Scenes().LoadSceneNow(scene);
        Frames(1);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) _runtime.Tick(1.0f / 60.0f);
    }
    // Clicks the on-screen button of that name, as a tap on it does.
    void Press(const std::string& name)
    {
        std::vector<engine::Button*> buttons;
        Active().FindObjectsOfType(buttons);
        for (engine::Button* b : buttons) {
            if (b->GetGameObject().Name() == name) {
                b->Click();
                return;
            }
        }
        ADD_FAILURE() << "no " << name << " on screen";
    }
    engine::Runtime& Runtime() { return _runtime; }
    engine::Scene& Active() { return _runtime.Scenes().Active(); }
    engine::SettingsStore& Store() { return _runtime.Store(); }
    const TempDir& Dir() const { return _dir; }
    game::StageManager& Stage() { return *Active().FindObjectOfType<game::StageManager>(); }
    // The analytics lines reported so far, flushed.
    std::vector<std::string> AnalyticsLines()
    {
        _runtime.Analytics().Flush();
        return Lines(ReadFile(_dir.Path() / "analytics.jsonl"));
    }
    void SetProgress(int32_t level, int32_t stage)
    {
        _runtime.Store().SetInt(game::Progress::CURRENT_LEVEL, level);
        _runtime.Store().SetInt(game::Progress::CURRENT_STAGE, stage);
    }

private:
    static std::string Point(int id, const char* type, int c, int r)
    {
        return "{\"id\": " + std::to_string(id) + ", \"name\": \"\", \"type\": \"" + type +
               "\", \"point\": true, \"x\": " + std::to_string(c * MapText::TILE + MapText::TILE / 2) +
               ", \"y\": " + std::to_string(r * MapText::TILE + MapText::TILE / 2);
    }

    TempDir _dir;
    std::filesystem::path _assets;
    engine::Runtime _runtime;
};

} // namespace testing_support
