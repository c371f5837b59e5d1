#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class StageManager;

// The HUD's fast-forward: one button that goes 1x -> 2x -> 3x -> 1x (GameSpeed), shown while
// a stage is in play. When the stage ends, or the scene starts, the speed is back at its base.
class SpeedControl final : public engine::Component {
    TW_COMPONENT(SpeedControl)

public:
    void Next();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    static void Methods(engine::MethodTable& m);

private:
    bool InPlay() const;
    void ShowSpeed() const;

    engine::Ref<engine::GameObject> _button;
    engine::Ref<engine::Text> _label;
    // The label for each speed, from 1 up.
    std::vector<std::string> _labels;
    engine::Ref<StageManager> _stageManager;
};

} // namespace game
