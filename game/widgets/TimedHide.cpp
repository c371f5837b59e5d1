/*
 * Runs the hide as a routine begun on enabling, with the `_seconds` value held at that moment; the
 * wait is spread over frames.
 */
#include "game/widgets/TimedHide.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

namespace game {

TW_REGISTER_COMPONENT(TimedHide)

void TimedHide::Reflect(engine::Fields& f) { f("_seconds", _seconds); }

void TimedHide::OnEnable() { StartRoutine(Hiding(_seconds)); }

engine::Routine TimedHide::Hiding(float seconds)
{
    co_await engine::Seconds{seconds};
    GetGameObject().SetActive(false);
}

} // namespace game
