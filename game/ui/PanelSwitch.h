#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

// Shows and hides a panel from authored controls: the towers panel's upgrades button opens
// the upgrade list and its close button hides it again.
class PanelSwitch final : public engine::Component {
    TW_COMPONENT(PanelSwitch)

public:
    void Show();
    void Hide();
    void Toggle();

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);

private:
    engine::Ref<engine::GameObject> _panel;
};

} // namespace game
