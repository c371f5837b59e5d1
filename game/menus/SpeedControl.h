#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

// The HUD's fast-forward: one button that goes 1x -> 2x -> 3x -> 1x (GameSpeed), shown while
// a stage or an endless run is in play (PlayPhase) and the game is not paused. When play
// ends, or the scene starts, the speed is back at its base.
class SpeedControl final : public engine::Component {
    TW_COMPONENT(SpeedControl)

public:
    void Next();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    static void Methods(engine::MethodTable& m);

private:
    bool InPlay() const;
    void SetInPlay(bool inPlay) { _inPlay = inPlay; }
    void ShowSpeed() const;

    engine::Ref<engine::GameObject> _button;
    engine::Ref<engine::Text> _label;
    // The label for each speed, from 1 up.
    std::vector<std::string> _labels;
    bool _inPlay = false;
    size_t _playToken = 0;
};

} // namespace game
