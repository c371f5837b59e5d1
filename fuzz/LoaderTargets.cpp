#include "fuzz/LoaderTargets.h"

#include "engine/content/TiledMap.h"
#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Runtime.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameSetup.h"
#include "game/loader/LayoutBuilder.h"

#include <cstdint>
#include <functional>

namespace fuzz {

namespace {

// Larger maps are read but not built: building costs time and memory by the tile (a
// 1024 x 1024 layout takes seconds and gigabytes, as documented), not new paths.
constexpr int64_t MAX_BUILT_TILES = 64 * 64;
constexpr const char* LAYOUT_NAME = "FuzzLayout";

Outcome Attempt(const std::function<void()>& load)
{
    Outcome outcome;
    try {
        load();
        outcome.Loaded = true;
    } catch (const engine::LoadError& e) {
        outcome.Refusal = e.what();
        // The message goes to a terminal as one line, whatever the file held.
        for (const char c : outcome.Refusal) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) outcome.Fault = "the message is not one printable line";
        }
    }
    return outcome;
}

} // namespace

engine::AssetDatabase& GameAssets(const std::string& assetsDir)
{
    static engine::Runtime* runtime = [&] {
        engine::Log::SetSink([](std::string_view) {});
        auto* made = new engine::Runtime({assetsDir, 1});
        game::RegisterGameFormats(made->Assets());
        return made;
    }();
    return runtime->Assets();
}

Outcome LoadMap(engine::AssetDatabase& assets, std::string_view text)
{
    engine::Scene& store = assets.TemplateStore();
    Outcome outcome = Attempt([&] {
        const engine::TiledMap map = engine::TiledMap::Parse(text, "maps/Fuzz.tmj");
        if (static_cast<int64_t>(map.Width) * map.Height > MAX_BUILT_TILES) return;
        engine::GameObject& root = game::LayoutBuilder(assets, map).Build(LAYOUT_NAME);
        store.Destroy(root);
        store.ProcessDestroyed();
    });
    // Templates the map loaded stay cached; a layout left behind is a fault.
    for (const engine::GameObject* root : store.Roots()) {
        if (root->Name() == LAYOUT_NAME) outcome.Fault = "a layout was left in the template store";
    }
    return outcome;
}

Outcome LoadTree(engine::AssetDatabase& assets, std::string_view text)
{
    return Attempt([&] {
        if (text.find("\"objects\"") != std::string_view::npos) {
            engine::Scene scratch("Fuzz", -1, false);
            assets.LoadSceneText(scratch, "scenes/Fuzz.json", text);
            game::CheckAuthoredScene(scratch, "scenes/Fuzz.json");
        } else {
            assets.LoadAssetText("data/Fuzz.json", text);
        }
    });
}

Outcome LoadInputScript(std::string_view text)
{
    return Attempt([&] { engine::InputScript::Parse(text, "fuzz.json"); });
}

} // namespace fuzz
