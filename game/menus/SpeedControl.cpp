/*
 * Shows the speed button while play is on and keeps its label in step with GameSpeed. PlayPhase
 * reports play through SetInPlay, which only stores the flag; Update acts on it in the next frame
 * it runs. The listener added in Awake is removed in OnDestroy by its token.
 */
#include "game/menus/SpeedControl.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "game/services/GameConfig.h"
#include "game/flow/GameSpeed.h"
#include "game/flow/PlayPhase.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(SpeedControl)

void SpeedControl::Reflect(engine::Fields& f)
{
    f("_button", _button);
    f("_label", _label);
    f("_labels", _labels);
}

void SpeedControl::Methods(engine::MethodTable& m) { m("Next", &SpeedControl::Next); }

void SpeedControl::Awake()
{
    GameSpeed::ResetToBase();
    if (_button) _button->SetActive(false);
    _playToken = PlayPhase::OnInPlay.Add(WhileAlive(*this, &SpeedControl::SetInPlay));
}

void SpeedControl::OnDestroy() { PlayPhase::OnInPlay.Remove(_playToken); }

void SpeedControl::Next()
{
    GameSpeed::Next();
    ShowSpeed();
}

// The pause flag counts as out of play too, so setting it hides the button and returns the speed
// to its base.
bool SpeedControl::InPlay() const { return _inPlay && !GameConfig::Pause(); }

void SpeedControl::Update()
{
    const bool inPlay = InPlay();
    // The button's own state stands for the last frame's, so the reset below runs once, on the
    // change from shown to hidden.
    const bool shown = _button && _button->ActiveSelf();
    // The stage has just ended: the next one starts at the base speed.
    if (shown && !inPlay) GameSpeed::ResetToBase();
    if (_button && shown != inPlay) _button->SetActive(inPlay);
    ShowSpeed();
}

void SpeedControl::ShowSpeed() const
{
    // The lowest speed takes label 0. A speed with no label leaves the old text standing.
    const auto index = static_cast<size_t>(GameSpeed::Current() - GameSpeed::MIN);
    if (_label && index < _labels.size()) _label->Value = _labels[index];
}

} // namespace game
