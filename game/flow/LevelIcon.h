#pragma once

#include "engine/core/Vec3.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>

namespace game {

// On the root of a stage layout: the map picture of the tower selection and a shift of the
// layout after its grid is built.
class LevelIcon final : public engine::Component {
    TW_COMPONENT(LevelIcon)

public:
    std::shared_ptr<engine::Sprite> LevelSprite;
    engine::Vec3 Offset;

    void Reflect(engine::Fields& f) override;
};

} // namespace game
