#pragma once

#include "engine/scene/Component.h"
#include "game/services/LevelData.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace game {

class PortalObject;

// Prepares the hub when it opens: clears the pause, fades in, labels the level portal with
// the next level and opens the endless portal once the whole level list has been played,
// sends the one-time event of the second pass, restarts a level left for the hub from its
// first stage with a new tower choice, and sends a brand-new player (level 0) straight into
// the level scene. The portals' own triggers lead on; their bindings are in the scene.
class HubManager final : public engine::Component {
    TW_COMPONENT(HubManager)

public:
    static constexpr const char* LEVEL_CAPTION = "Level {0}";
    static constexpr const char* LOCKED_ENDLESS_CAPTION = "Finish {0} LVL";
    static constexpr const char* ENDLESS_CAPTION = "Arena";

    // A caption with "{0}" filled with `value`.
    static std::string Caption(const char* format, int32_t value);

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    std::shared_ptr<LevelData> _levelData;
    engine::Ref<PortalObject> _levelPortal;
    engine::Ref<PortalObject> _endlessPortal;
};

} // namespace game
