#pragma once

#include "engine/core/Vec2.h"
#include "engine/reflect/Asset.h"

namespace engine {

// A picture file (PNG) under assets/. The windowed client decodes it when it first draws it;
// headless runs keep only its path. UI images and sprite renderers use it as a sprite.
class Texture final : public Asset {
    TW_ASSET(Texture)
};

using Sprite = Texture;

} // namespace engine
