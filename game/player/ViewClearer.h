#pragma once

#include "engine/reflect/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/player/CameraController.h"

#include <vector>

namespace game {

// Keeps the view of the followed object clear in a close-up (the end of a stage, the player's
// death): while the camera stands nearer to it than `_range`, whatever on `_mask` stands between
// them (a rock, a tower), or round the camera itself, is not drawn. Each frame the lane from the
// followed object to the camera, `_radius` wide, is looked through again; what has left it is
// drawn again. Only renderers this hid are shown again, so one switched off by anything else
// stays off.
class ViewClearer final : public engine::Component {
    TW_COMPONENT(ViewClearer)

public:
    void Reflect(engine::Fields& f) override;
    void LateUpdate() override;

private:
    // The renderers that stand in the lane this frame, into `out`.
    void FindInTheWay(const engine::Vec3& from, const engine::Vec3& to, std::vector<engine::MeshRenderer*>& out) const;
    void ShowAgain(const std::vector<engine::MeshRenderer*>& keepHidden);

    static constexpr int MAX_COLLIDERS = 16;

    engine::Ref<CameraController> _rig;
    engine::LayerMask _mask;
    float _radius = 0.4f;
    float _range = 6.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> _hidden;
};

} // namespace game
