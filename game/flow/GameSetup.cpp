#include "game/flow/GameSetup.h"

#include "engine/reflect/AssetDatabase.h"

namespace game {

void RegisterGameFormats(engine::AssetDatabase&) {}

} // namespace game
