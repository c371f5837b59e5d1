#pragma once

#include "engine/scene/Component.h"
#include "game/map/MapGroundObject.h"

namespace game {

// Marks the grid cell its mob stands on as busy, so other mobs' searches go around it. It
// counts the first cell it finds without marking it; from the first change of cell on, the
// mob holds exactly one busy cell.
class MobGroundChecker final : public engine::Component {
    TW_COMPONENT(MobGroundChecker)

public:
    MapGroundObject* CurrentObject() const { return _currentObject.Get(); }
    void OnTriggerStay(engine::Collider& other) override;
    void OnDestroy() override;

private:
    engine::Ref<MapGroundObject> _currentObject;
};

} // namespace game
