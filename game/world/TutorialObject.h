#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/world/TowerBase.h"

namespace game {

// A mark on a stage of the first level that asks for one kind of tower. When a tower of
// exactly that kind (a subclass does not count) stands in its trigger volume, the mark
// disappears, every spawner of the level with index 0 starts at once (no start pause) and
// every essential controller starts its route. It happens once: the mark is gone after.
class TutorialObject final : public engine::Component {
    TW_COMPONENT(TutorialObject)

public:
    // The template of the tower kind the player must place on the mark.
    TowerBase* TowerExample() const { return _towerExample.Get(); }
    void SetTowerExample(TowerBase* example) { _towerExample = example; }

    void Reflect(engine::Fields& f) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void StartLevel() const;

    engine::Ref<TowerBase> _towerExample;
};

} // namespace game
