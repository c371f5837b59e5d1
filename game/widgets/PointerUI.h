#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/widgets/ScreenEdge.h"

#include <memory>

namespace game {

// A screen-edge widget: a picture, a number, a radial fill and an arrow turned toward its
// target.
class PointerUI final : public engine::Component {
    TW_COMPONENT(PointerUI)

public:
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Image> Main;
    engine::Ref<engine::Image> RadialFill;
    engine::Ref<engine::Transform> Arrow;

    void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
    // The widget's pivot goes to `position` (screen pixels, depth as z), the arrow turns to
    // `rotation`.
    void UpdateTransform(const engine::Vec3& position, const engine::Quat& rotation);
    // The widget's rectangle round its pivot, in screen pixels; none without a rectangle.
    ScreenEdge::Extents Extents() const;
    void UpdateInfo(int32_t countBlocks);
    void UpdateFilling(float filling);

    void Reflect(engine::Fields& f) override;
};

} // namespace game
