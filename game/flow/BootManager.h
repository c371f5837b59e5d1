#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace game {

// Switches between the scenes. The boot scene's copy loads the hub before its first frame.
class BootManager final : public engine::Component {
    TW_COMPONENT(BootManager)

public:
    static inline engine::Ref<BootManager> instance;
    static constexpr const char* LEVEL_SCENE = "LevelScene";
    static constexpr const char* LEVEL_HUB = "LevelHub";
    static constexpr const char* LEVEL_ENDLESS = "EndlessLevelScene";

    // With noScreen the scene changes at once; otherwise once the fade has covered the screen.
    void LoadLevel(bool noScreen);
    void LoadHub(bool noScreen);
    void LoadEndless();
    void Reload();

    void Reflect(engine::Fields& f) override;
    void Start() override;
    static void Methods(engine::MethodTable& m);

private:
    void LoadAfterFade(std::string scene);

    bool _loadAwake = false;
};

} // namespace game
