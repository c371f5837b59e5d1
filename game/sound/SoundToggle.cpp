/*
 * Keeps the switch, the stored setting and the audio mute in step: Awake copies the setting to the
 * toggle, and SetSound passes a choice to the store and the audio service.
 */
#include "game/sound/SoundToggle.h"

#include "engine/platform/Runtime.h"
#include "engine/reflect/MethodTable.h"
#include "engine/ui/Toggle.h"
#include "game/services/Progress.h"

namespace game {

TW_REGISTER_COMPONENT(SoundToggle)

void SoundToggle::Methods(engine::MethodTable& m) { m("SetSound", &SoundToggle::SetSound); }

void SoundToggle::Awake()
{
    if (auto* toggle = GetComponent<engine::Toggle>()) toggle->SetIsOn(Progress::SoundOn(), false);
}

void SoundToggle::SetSound(bool on)
{
    Progress::SetSoundOn(on);
    engine::Runtime::Instance().Audio().SetMuted(!on);
}

} // namespace game
