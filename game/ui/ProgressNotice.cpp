/*
 * Update waits for a store that does not keep progress, then counts the static time left down to
 * zero; Start only makes the panel match that time.
 */
#include "game/ui/ProgressNotice.h"

#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/reflect/Fields.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(ProgressNotice)

void ProgressNotice::Reflect(engine::Fields& f)
{
    f("_panel", _panel);
    f("_seconds", _seconds);
}

void ProgressNotice::Start() { Show(Showing()); }

void ProgressNotice::Update()
{
    if (_secondsLeft == NOT_SHOWN) {
        if (!engine::Runtime::Instance().HasStore() || engine::Runtime::Instance().Store().KeepsProgress()) return;
        _secondsLeft = _seconds;
        Show(true);
        return;
    }
    if (_secondsLeft <= 0.0f) return;
    // Clamping to exactly 0 makes the test below true once and keeps the time clear of the
    // negative NOT_SHOWN.
    _secondsLeft = std::max(0.0f, _secondsLeft - engine::Time::UnscaledDeltaTime());
    if (_secondsLeft == 0.0f) Show(false);
}

bool ProgressNotice::Showing() const { return _secondsLeft > 0.0f; }

void ProgressNotice::Show(bool on) const
{
    if (_panel) _panel->SetActive(on);
}

} // namespace game
