/*
 * Hides the renderers that stand between a camera rig's target and its camera, and shows them
 * again once they are out of the way. Each LateUpdate gathers this frame's renderers, lets
 * ShowAgain restore those in _hidden that are not among them, then switches off the ones still
 * enabled and adds them to _hidden. That list is all that is remembered from one frame to the
 * next.
 */
#include "game/player/ViewClearer.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(ViewClearer)

void ViewClearer::Reflect(engine::Fields& f)
{
    f("_rig", _rig);
    f("_mask", _mask);
    f("_radius", _radius).Min(0);
    f("_range", _range).Min(0);
}

void ViewClearer::LateUpdate()
{
    // Stays empty without a rig, target or camera, or at a distance of _range or more, so
    // ShowAgain then restores everything still held in _hidden.
    std::vector<engine::MeshRenderer*> inTheWay;
    const CameraController* rig = _rig.Get();
    const engine::Transform* target = rig ? rig->FollowingTarget.Get() : nullptr;
    const engine::Camera* cam = rig ? rig->Cam.Get() : nullptr;
    if (target && cam) {
        const engine::Vec3 from = target->Position(), to = cam->GetTransform().Position();
        if (engine::Vec3::Distance(from, to) < _range) FindInTheWay(from, to, inTheWay);
    }
    ShowAgain(inTheWay);
    for (engine::MeshRenderer* renderer : inTheWay) {
        // An object with two colliders in the lane is listed twice; the second time it is already
        // off, so it enters _hidden once.
        if (!renderer->Enabled()) continue; // hidden already, by this or by its owner
        renderer->SetEnabled(false);
        _hidden.emplace_back(renderer);
    }
}

void ViewClearer::FindInTheWay(const engine::Vec3& from, const engine::Vec3& to,
                               std::vector<engine::MeshRenderer*>& out) const
{
    engine::Collider* hits[MAX_COLLIDERS];
    const int count = engine::Physics::OverlapCapsule(from, to, _radius, hits, MAX_COLLIDERS, _mask);
    for (int i = 0; i < count; ++i) {
        std::vector<engine::MeshRenderer*> renderers;
        hits[i]->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers);
        out.insert(out.end(), renderers.begin(), renderers.end());
    }
}

void ViewClearer::ShowAgain(const std::vector<engine::MeshRenderer*>& keepHidden)
{
    std::erase_if(_hidden, [&](const engine::Ref<engine::MeshRenderer>& hidden) {
        engine::MeshRenderer* renderer = hidden.Get();
        if (!renderer) return true;
        if (std::find(keepHidden.begin(), keepHidden.end(), renderer) != keepHidden.end()) return false;
        renderer->SetEnabled(true);
        return true;
    });
}

} // namespace game
