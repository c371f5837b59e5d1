#include "game/widgets/PointerSystem.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

TW_REGISTER_COMPONENT(PointerSystem)

namespace {
const engine::Vec3 BOTTOM_SHIFT{0.0f, 0.0f, -1.2f};
} // namespace

void PointerSystem::Reflect(engine::Fields& f)
{
    f("enemyPointerPrefab", enemyPointerPrefab);
    f("towerPointerPrefab", towerPointerPrefab);
    f("portalPointerPrefab", portalPointerPrefab);
    f("arrowsParent", arrowsParent);
    f("player", player);
    f("cam", cam);
    f("_keepClear", _keepClear);
}

void PointerSystem::Awake()
{
    engine::ClaimInstance(instance, *this);
    pointers.clear();
}

PointerUI* PointerSystem::Create(const engine::Ref<engine::GameObject>& prefab)
{
    if (!prefab) return nullptr;
    engine::GameObject& widget = engine::Instantiate(*prefab, arrowsParent.Get());
    return widget.GetComponent<PointerUI>();
}

void PointerSystem::Add(Pointer* pointerObject, const std::shared_ptr<engine::Sprite>& sprite, bool isTower)
{
    PointerUI* ui = Create(isTower ? towerPointerPrefab : enemyPointerPrefab);
    if (ui) ui->SetSprite(sprite);
    pointers.push_back({pointerObject, ui});
}

void PointerSystem::AddPortal(Pointer* pointerObject) { pointers.push_back({pointerObject, Create(portalPointerPrefab)}); }

void PointerSystem::Remove(const Pointer* pointerObject)
{
    const auto it = std::find_if(pointers.begin(), pointers.end(), [&](const PointerInfo& p) { return p.PointerObject == pointerObject; });
    if (it == pointers.end()) return;
    if (it->PointerUI) engine::Destroy(it->PointerUI->GetGameObject());
    pointers.erase(it);
}

PointerUI* PointerSystem::WidgetOf(const Pointer* pointer) const
{
    for (const PointerInfo& p : pointers) {
        if (p.PointerObject == pointer) return p.PointerUI.Get();
    }
    return nullptr;
}

void PointerSystem::UpdateInfo(const Pointer* pointer, int32_t count)
{
    if (PointerUI* ui = WidgetOf(pointer)) ui->UpdateInfo(count);
}

void PointerSystem::UpdateFilling(const Pointer* pointer, float filling)
{
    if (PointerUI* ui = WidgetOf(pointer)) ui->UpdateFilling(filling);
}

void PointerSystem::UpdateSprite(const Pointer* pointer, const std::shared_ptr<engine::Sprite>& sprite)
{
    if (PointerUI* ui = WidgetOf(pointer)) ui->SetSprite(sprite);
}

void PointerSystem::LateUpdate()
{
    if (!cam || !player) return;
    engine::Plane planes[6];
    cam->CalculateFrustumPlanes(planes);
    // The bottom plane moves inward, so widgets stop short of the screen's bottom edge.
    planes[2].Distance += engine::Vec3::Dot(planes[2].Normal, BOTTOM_SHIFT);
    FindClearAreas();
    for (const PointerInfo& info : pointers) Place(info, planes);
}

void PointerSystem::FindClearAreas()
{
    _clearAreas.clear();
    for (const auto& area : _keepClear) {
        if (!area || !area->GetGameObject().ActiveInHierarchy()) continue;
        engine::Vec2 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
        engine::Vec2 max{-min.x, -min.y};
        for (const engine::Transform* child : area->GetTransform().Children()) {
            const auto* rect = child->GetGameObject().GetComponent<engine::UiRect>();
            if (!rect || !child->GetGameObject().ActiveInHierarchy()) continue;
            engine::Vec2 a, b;
            rect->ScreenRect(a, b);
            min = {std::min(min.x, a.x), std::min(min.y, a.y)};
            max = {std::max(max.x, b.x), std::max(max.y, b.y)};
        }
        if (min.x <= max.x) _clearAreas.emplace_back(min, max);
    }
}

void PointerSystem::Place(const PointerInfo& info, const engine::Plane planes[6]) const
{
    PointerUI* ui = info.PointerUI.Get();
    const Pointer* tracked = info.PointerObject.Get();
    if (!ui || !tracked) return;
    const engine::Vec3 from = player->Position();
    const engine::Vec3 d = tracked->GetTransform().Position() - from;
    const float length = d.Magnitude();
    const engine::Ray ray(from, d);
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 6; ++i) {
        float enter = 0.0f;
        if (planes[i].Raycast(ray, enter)) nearest = std::min(nearest, enter);
    }
    const float f = std::clamp(nearest, 0.0f, length);
    const engine::Vec3 screen = cam->WorldToScreenPoint(ray.GetPoint(f * EDGE_FRACTION));
    const float angle = std::atan2(d.z, d.x) * engine::RAD2DEG - 90.0f;
    ui->GetGameObject().SetActive(f < length);
    // Near the top of a perspective view 15 % of the way is only a few pixels, so the
    // widget is held wholly on screen.
    engine::Vec3 at = ui->KeepOnScreen(screen);
    for (const auto& [min, max] : _clearAreas) at = ui->KeepClearOf(at, min, max);
    ui->UpdateTransform(at, engine::Quat::Euler(0.0f, 0.0f, angle));
}

} // namespace game
