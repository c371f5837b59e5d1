/*
 * Offers scene changes by name through its method table and passes them to the scene manager,
 * either directly or behind a fade. Start claims the shared instance and, when the authored flag
 * is set, goes on to the hub. On the fading path the load itself is a callback given to the fader.
 */
#include "game/flow/BootManager.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "game/player/CameraConfig.h"
#include "game/widgets/Fader.h"
#include "game/ui/GlobalUI.h"

namespace game {

TW_REGISTER_COMPONENT(BootManager)

namespace {
constexpr float FADE_SPEED = 8.0f;
}

void BootManager::Reflect(engine::Fields& f) { f("_loadAwake", _loadAwake); }

void BootManager::Methods(engine::MethodTable& m)
{
    m("LoadLevel", &BootManager::LoadLevel);
    m("LoadHub", &BootManager::LoadHub);
    m("LoadEndless", &BootManager::LoadEndless);
    m("Reload", &BootManager::Reload);
}

void BootManager::Start()
{
    engine::ClaimInstance(instance, *this);
    if (_loadAwake) engine::SceneManager::Instance().LoadScene(LEVEL_HUB);
}

void BootManager::LoadAfterFade(std::string scene)
{
    Fader* fader = GlobalUI::instance ? GlobalUI::instance->FadePanel() : nullptr;
    if (!fader) {
        // A scene without a HUD has nothing to fade; the change happens at once.
        engine::SceneManager::Instance().LoadScene(scene);
        return;
    }
    // The name is captured by copy because the parameter ends with this method, while the callback
    // may run later.
    fader->FadeIn([scene]() { engine::SceneManager::Instance().LoadScene(scene); }, FADE_SPEED);
}

void BootManager::LoadLevel(bool noScreen)
{
    // The camera enters its end mode on both paths, with or without a fade, and before the change
    // is requested.
    if (CameraConfig::instance) CameraConfig::instance->SetEndMode();
    if (noScreen) engine::SceneManager::Instance().LoadScene(LEVEL_SCENE);
    else LoadAfterFade(LEVEL_SCENE);
}

void BootManager::LoadHub(bool noScreen)
{
    if (noScreen) engine::SceneManager::Instance().LoadScene(LEVEL_HUB);
    else LoadAfterFade(LEVEL_HUB);
}

void BootManager::LoadEndless() { LoadAfterFade(LEVEL_ENDLESS); }

// Reloads without a fade. Index 0 is a valid build index, so only a negative one falls back to the
// scene's name.
void BootManager::Reload()
{
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    const engine::Scene& active = scenes.Active();
    // A scene started by name outside the build list (a test or stress scene) has no index.
    if (active.BuildIndex() >= 0) scenes.LoadScene(active.BuildIndex());
    else scenes.LoadScene(active.Name());
}

} // namespace game
