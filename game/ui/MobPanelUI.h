#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace game {

// The small card of one mob kind in the towers panel: its name and picture.
class MobPanelUI final : public engine::Component {
    TW_COMPONENT(MobPanelUI)

public:
    void Initialize(const std::string& name, const std::shared_ptr<engine::Sprite>& sprite);

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Image> _spriteImage;
};

} // namespace game
