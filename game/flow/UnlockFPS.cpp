/*
 * Sets the engine's target frame rate when the component starts.
 */
#include "game/flow/UnlockFPS.h"

#include "engine/core/Time.h"

namespace game {

TW_REGISTER_COMPONENT(UnlockFPS)

void UnlockFPS::Start() { engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE); }

} // namespace game
