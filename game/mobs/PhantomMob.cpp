/*
 * Builds a spawner's preview by instantiating the whole mob template and then stripping it.
 * Initialize gives the copy's renderers one material that looks like the mob's own and removes the
 * gameplay components; after that SetAlpha is the only control over its look.
 */
#include "game/mobs/PhantomMob.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobGroundChecker.h"
#include "game/mobs/MobHealthHandler.h"

#include <cmath>
#include <vector>

namespace game {

TW_REGISTER_COMPONENT(PhantomMob)

PhantomMob& PhantomMob::Make(const engine::GameObject& mobTemplate, const std::shared_ptr<engine::Material>& transparent,
                             const engine::Vec3& position)
{
    engine::GameObject& copy = engine::Instantiate(mobTemplate);
    auto* phantom = copy.AddComponent<PhantomMob>();
    phantom->Initialize(transparent);
    copy.GetTransform().SetPosition(position);
    return *phantom;
}

void PhantomMob::Initialize(const std::shared_ptr<engine::Material>& transparent)
{
    // A clone of its own, so fading this preview leaves the passed material and other previews
    // unchanged.
    _currentMaterial = transparent ? transparent->Clone() : std::make_shared<engine::Material>();
    engine::GameObject& copy = GetGameObject();
    auto* skinned = copy.GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    std::vector<engine::MeshRenderer*> meshes;
    copy.GetComponentsInChildren<engine::MeshRenderer>(meshes, true);
    // The skinned renderer is preferred as the source of the look, with the first plain mesh as
    // fallback. With neither, the material keeps its own texture and only the colour is replaced.
    const engine::Renderer* source = skinned ? static_cast<engine::Renderer*>(skinned)
                                             : (meshes.empty() ? nullptr : meshes.front());
    if (source && source->SharedMaterial()) {
        const engine::Material& from = *source->SharedMaterial();
        _currentMaterial->MainTexture = from.MainTexture;
        _currentMaterial->MainTextureScale = from.MainTextureScale;
        _currentMaterial->MainTextureOffset = from.MainTextureOffset;
        _color = from.Color;
    }
    // The preview starts invisible, whatever opacity the mob's material has.
    _color.a = 0.0f;
    _currentMaterial->Color = _color;
    if (skinned) skinned->SetSharedMaterial(_currentMaterial);
    // The renderers share one material, so a single colour change in SetAlpha fades them together.
    for (engine::MeshRenderer* mesh : meshes) mesh->SetSharedMaterial(_currentMaterial);

    // The preview neither moves, takes damage, collides nor marks cells.
    if (auto* mob = copy.GetComponent<MobBase>()) engine::Destroy(*mob);
    if (auto* health = copy.GetComponent<MobHealthHandler>()) engine::Destroy(*health);
    if (auto* collider = copy.GetComponent<engine::Collider>()) engine::Destroy(*collider);
    if (auto* checker = copy.GetComponentInChildren<MobGroundChecker>(true)) engine::Destroy(*checker);
}

// Finite values are stored without clamping.
void PhantomMob::SetAlpha(float alpha)
{
    // A wave of no mobs gives 0/0 here; a preview with no sensible opacity stays invisible.
    _color.a = std::isfinite(alpha) ? alpha : 0.0f;
    if (_currentMaterial) _currentMaterial->Color = _color;
}

} // namespace game
