/*
 * Switches one panel object on, off or over, with the three actions also registered by name.
 */
#include "game/ui/PanelSwitch.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"

namespace game {

TW_REGISTER_COMPONENT(PanelSwitch)

void PanelSwitch::Reflect(engine::Fields& f) { f("_panel", _panel); }

void PanelSwitch::Methods(engine::MethodTable& m)
{
    m("Show", &PanelSwitch::Show);
    m("Hide", &PanelSwitch::Hide);
    m("Toggle", &PanelSwitch::Toggle);
}

void PanelSwitch::Show()
{
    if (_panel) _panel->SetActive(true);
}

void PanelSwitch::Hide()
{
    if (_panel) _panel->SetActive(false);
}

void PanelSwitch::Toggle()
{
    // Reads the panel's current state, so it stays right after other code has switched it.
    if (_panel) _panel->SetActive(!_panel->ActiveSelf());
}

} // namespace game
