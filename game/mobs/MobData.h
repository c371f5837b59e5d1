#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace game {

// The display name and picture of a mob kind.
class MobData final : public engine::Component {
    TW_COMPONENT(MobData)

public:
    std::string Name;
    std::shared_ptr<engine::Sprite> Image;

    void Reflect(engine::Fields& f) override;
};

} // namespace game
