#pragma once

#include "engine/core/CallbackList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/widgets/SpriteSlider.h"

namespace game {

// Base of everything that takes damage: it shows the damage number and, after each change of
// health, the health bar for three seconds. Subclasses call the base DoDamage first, then
// apply the damage to their own health.
class HealthHandler : public engine::Component {
    TW_COMPONENT(HealthHandler)

public:
    // Every hit on anything, told by the base DoDamage: the receiver, the amount and whether
    // it is a blow that shows (false for a tower's wear).
    static inline engine::CallbackList<HealthHandler&, float, bool> OnAnyDamage;

    virtual void DoDamage(float amount, bool showText);
    void SetHealthUI(float health);
    // While set, the receivers that honour it (the player, the essentials) take no damage
    // at all: no number, no bar, no health lost. A won stage sets it, so that a bullet or a
    // blast still in flight cannot lose the stage afterwards.
    void SetIgnoresDamage(bool ignores) { _ignoresDamage = ignores; }
    bool IgnoresDamage() const { return _ignoresDamage; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;

protected:
    engine::Ref<engine::GameObject> _statusPanel;
    engine::Ref<SpriteSlider> _healthSlider;

private:
    engine::Routine ActivateUI();

    bool _startPanelState = false;
    bool _ignoresDamage = false;
    engine::RoutineHandle _showingUI;
    double _hideAt = 0.0; // frame time at which the running show ends
};

} // namespace game
