/*
 * Builds the engine's services, joins them into a frame loop and takes them down again. The
 * constructor resets shared static state, then makes each service after the ones it is given:
 * assets come first, the loop last. The loop steps physics and runs an input step that calls an
 * optional hook before input and UI events are handled. The store and the analytics exist only
 * once opened, and asking for them earlier throws.
 */
#include "engine/platform/Runtime.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/FrozenLayout.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/UiEvents.h"
#include "engine/scene/TimeFreeze.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace engine {

namespace {

std::vector<std::string> ReadBuildList(AssetDatabase& assets)
{
    const std::string path = "scenes/build.json";
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(assets.ReadText(path));
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(path, "", std::string("not valid JSON: ") + e.what());
    }
    // The size test refuses extra keys beside "scenes", so a stray entry is an error and not
    // silently ignored.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc.size() != 1)
        throw LoadError(path, "", "expected {\"scenes\": [names in build order]}");
    std::vector<std::string> names;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& name = doc["scenes"][i];
        if (!name.is_string()) throw LoadError(path, "/scenes/" + std::to_string(i), "expected a scene name");
        names.push_back(name.get<std::string>());
    }
    return names;
}

} // namespace

Runtime::Runtime(Options options)
{
    Time::Reset();
    TimeFreeze::Reset();
    TimeFreeze::OnFrozenFrame.Add(&FrozenLayout::Refresh);
    Random::Global().Seed(options.Seed);
    _assets = std::make_unique<AssetDatabase>(options.AssetsDir);
    RegisterRenderAssetLoaders(*_assets);
    _physics = std::make_unique<PhysicsWorld>();
    LoadPhysicsSettings(*_assets, "physics.json", _physics.get());
    _audio = std::make_unique<AudioService>(*_assets);
    _vibrator = std::make_unique<Vibrator>();
    _scenes = std::make_unique<SceneManager>(*_assets);
    _scenes->SetChangeListener(_physics.get());
    _scenes->SetBuildList(ReadBuildList(*_assets));
    _loop = std::make_unique<FrameLoop>(*_scenes, [this](float dt) { _physics->Step(dt); });
    Input::Reset();
    UiEvents::Reset();
    // `_beforeInput` is tested on each frame, so it may be set after construction. It runs ahead
    // of BeginFrame so that input it queues can count for the same frame.
    _loop->SetInputStep([this]() {
        if (_beforeInput) _beforeInput(Time::FrameCount());
        Input::BeginFrame();
        UiEvents::Process();
    });
}

Runtime::~Runtime()
{
    // Scenes go first: their colliders leave the physics world while it still exists, and
    // what they store on the way out still finds the store.
    _loop.reset();
    _scenes.reset();
    // Destroying the analytics flushes its buffer, so events reported while the scenes went down
    // are still included.
    _analytics.reset();
    _store.reset();
    _vibrator.reset();
    _audio.reset();
    _physics.reset();
    _assets.reset();
}

void Runtime::OpenStore(const std::filesystem::path& path)
{
    // A second open would destroy the store that callers may still hold by reference from Store().
    if (_store) throw std::logic_error("the runtime's store is already open");
    _store = std::make_unique<SettingsStore>(path);
}

void Runtime::OpenAnalytics(const std::filesystem::path& path)
{
    if (_analytics) throw std::logic_error("the runtime's analytics file is already open");
    // This only keeps the path; the file is first touched by a flush that has events, so a bad
    // path raises nothing here.
    _analytics = std::make_unique<AnalyticsService>(path);
}

SettingsStore& Runtime::Store()
{
    if (!_store) throw std::logic_error("no progress store is open");
    return *_store;
}

AnalyticsService& Runtime::Analytics()
{
    if (!_analytics) throw std::logic_error("no analytics file is open");
    return *_analytics;
}

} // namespace engine
