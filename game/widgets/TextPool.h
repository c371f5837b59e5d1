#pragma once

#include "game/widgets/PopupText.h"
#include "game/util/PrefabPool.h"

namespace game {

// Floating texts: damage numbers and pickup amounts.
class TextPool final : public PrefabPool<TextPool, PopupText> {
    TW_COMPONENT(TextPool)
};

} // namespace game
