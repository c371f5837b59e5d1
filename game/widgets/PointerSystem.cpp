/*
 * Places one widget per tracked object on the screen's edge. Owners register a key through Add or
 * AddPortal, which make the widget, then address it by that key until Remove. LateUpdate, run by
 * the frame or by the frozen-frame listener, takes the camera's planes and passes each entry to
 * Place, which judges visibility in the world, gets a direction from ScreenLine and asks
 * ScreenEdge for the position. `_taken` is shared within a frame: the HUD's boxes come first, then
 * those of the widgets placed so far, so an earlier entry has first choice of a place.
 */
#include "game/widgets/PointerSystem.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/TimeFreeze.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace game {

TW_REGISTER_COMPONENT(PointerSystem)

namespace {
// In world units. LateUpdate projects it on the bottom plane's normal: a normal of (0, 0, 1)
// lowers Distance by 1.2, while a normal with no z part leaves it as it was.
const engine::Vec3 BOTTOM_SHIFT{0.0f, 0.0f, -1.2f};
// `_edgeMargin` is scaled by the real height over this one: 16 stays 16 on a screen 720 high and
// becomes 32 on one 1440 high.
constexpr float REFERENCE_SCREEN_HEIGHT = 720.0f;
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
    f("_keepOff", _keepOff);
    f("_keepOffControlsOf", _keepOffControlsOf);
    f("_edgeMargin", _edgeMargin).Min(0);
}

void PointerSystem::Awake()
{
    engine::ClaimInstance(instance, *this);
    pointers.clear();
    // While the player has the game paused nothing moves, but the screen may turn or be
    // resized: the widgets keep to its edge.
    _frozenToken = engine::TimeFreeze::OnFrozenFrame.Add(WhileAlive(*this, [](PointerSystem& system) {
        // WhileAlive only checks that the system still exists, so a disabled or inactive one has
        // to be filtered out here.
        if (system.IsActiveAndEnabled()) system.LateUpdate();
    }));
}

void PointerSystem::OnDestroy() { engine::TimeFreeze::OnFrozenFrame.Remove(_frozenToken); }

// Null when the prefab is not set or its instance has no PointerUI. Callers store the result as it
// is, and the later calls skip an entry without a widget.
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
    // The key is registered even without a widget, so Remove still finds it.
    pointers.push_back({pointerObject, ui});
}

void PointerSystem::AddPortal(Pointer* pointerObject) { pointers.push_back({pointerObject, Create(portalPointerPrefab)}); }

void PointerSystem::Remove(const Pointer* pointerObject)
{
    const auto it = std::find_if(pointers.begin(), pointers.end(), [&](const PointerInfo& p) { return p.PointerObject == pointerObject; });
    if (it == pointers.end()) return;
    if (it->PointerUI) engine::Destroy(it->PointerUI->GetGameObject());
    // Erasing keeps the list's order, which matters because Place gives earlier entries their
    // preferred spot and makes later ones slide.
    pointers.erase(it);
}

// The search ends at the first match even if that entry's widget is null, so the Update methods
// built on it never reach a second entry with the same key.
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
    // Without a camera or a player nothing is placed, and the widgets stay where the last call
    // left them.
    if (!cam || !player) return;
    engine::Plane planes[6];
    cam->CalculateFrustumPlanes(planes);
    // The bottom plane moves inward, so widgets stop short of the screen's bottom edge.
    planes[2].Distance += engine::Vec3::Dot(planes[2].Normal, BOTTOM_SHIFT);
    // Nothing moves the HUD while widgets are placed, so its boxes are found once a frame, and
    // only in a frame where some widget shows.
    _areasFound = false;
    for (const PointerInfo& info : pointers) Place(info, planes);
}

// Rebuilds `_taken` from nothing. It has to run before the first widget box of the frame is added,
// since it clears the list and then counts all of it as HUD.
void PointerSystem::FindClearAreas()
{
    _taken.clear();
    for (const auto& area : _keepClear) {
        if (!area || !area->GetGameObject().ActiveInHierarchy()) continue;
        // The box starts inside out, so the first active child sets it whole. With no such child
        // min stays above max, and the check after the loop adds no box.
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
        if (min.x <= max.x) _taken.emplace_back(min, max);
    }
    for (const auto& area : _keepOff) {
        if (!area || !area->GetGameObject().ActiveInHierarchy()) continue;
        engine::Vec2 min, max;
        area->ScreenRect(min, max);
        _taken.emplace_back(min, max);
    }
    AddControls();
    // Taken before any widget is appended, so the first `_hudAreas` boxes can later be used alone
    // when the whole ring is full.
    _hudAreas = _taken.size();
}

// True for an enabled image that takes raycasts and covers the screen, with half a pixel of slack
// for rounding. On a 1280 by 720 screen a box from (0.3, 0) to (1279.6, 720) still counts.
bool PointerSystem::Backdrop(const engine::Image* image, const engine::UiRect& rect)
{
    if (!image || !image->IsActiveAndEnabled() || !image->RaycastTarget) return false;
    engine::Vec2 min, max;
    rect.ScreenRect(min, max);
    constexpr float HALF_PIXEL = 0.5f;
    return min.x <= HALF_PIXEL && min.y <= HALF_PIXEL && max.x >= static_cast<float>(engine::Screen::Width()) - HALF_PIXEL &&
           max.y >= static_cast<float>(engine::Screen::Height()) - HALF_PIXEL;
}

// Appends the object and everything below it, parents before children. For a root with children A
// and B, where A has a child C, the order is root, A, C, B and the End values are 4, 3, 3, 4.
// Jumping to End therefore skips exactly one subtree.
void PointerSystem::ListControls(engine::GameObject& object)
{
    // An index and not a reference, because the recursive calls grow `_controls` and may move its
    // elements.
    const size_t index = _controls.size();
    ControlNode node;
    node.Object = &object;
    node.Rect = object.GetComponent<engine::UiRect>();
    node.Button = object.GetComponent<engine::Button>();
    node.Toggle = object.GetComponent<engine::Toggle>();
    node.Image = object.GetComponent<engine::Image>();
    node.FirstPart = _controlParts.size();
    // All the children's rectangles are added before the walk goes deeper, so they form one
    // unbroken range from FirstPart to EndPart.
    for (const engine::Transform* child : object.GetTransform().Children()) {
        if (engine::UiRect* part = child->GetGameObject().GetComponent<engine::UiRect>()) _controlParts.emplace_back(part);
    }
    node.EndPart = _controlParts.size();
    _controls.push_back(std::move(node));
    for (const engine::Transform* child : object.GetTransform().Children()) ListControls(child->GetGameObject());
    _controls[index].End = _controls.size();
}

// Only the list of objects and components is kept between frames. Active state, enabled state and
// rectangles are read anew by AddControls, so changing those does not depend on a new version.
void PointerSystem::RefreshControls()
{
    const uint64_t version = GetGameObject().GetScene().StructureVersion();
    if (version == _controlsVersion) return;
    _controlsVersion = version;
    _controls.clear();
    _controlParts.clear();
    for (const auto& root : _keepOffControlsOf) {
        if (engine::GameObject* object = root.Get()) ListControls(*object);
    }
}

// Walks the flat list without recursion: `i = node.End` leaves out a whole subtree, while `++i`
// goes on to the first child, or to the next object after a leaf. In the order root, A, C, B, an
// inactive A at index 1 jumps to B at index 3.
void PointerSystem::AddControls()
{
    RefreshControls();
    size_t i = 0;
    while (i < _controls.size()) {
        const ControlNode& node = _controls[i];
        const engine::GameObject* object = node.Object.Get();
        // An inactive object has only inactive ones below it.
        if (!object || !object->ActiveInHierarchy()) {
            i = node.End;
            continue;
        }
        const engine::UiRect* rect = node.Rect.Get();
        if (rect && Backdrop(node.Image.Get(), *rect)) {
            i = node.End;
            continue;
        }
        const engine::Button* button = node.Button.Get();
        const engine::Toggle* toggle = node.Toggle.Get();
        // A disabled button or toggle takes no room itself, but the walk still goes on to its
        // children.
        if (rect && ((button && button->IsActiveAndEnabled()) || (toggle && toggle->IsActiveAndEnabled()))) {
            AddControl(node, *rect);
            i = node.End;
            continue;
        }
        ++i;
    }
}

// Only direct children widen the box; rectangles further down are not looked at.
void PointerSystem::AddControl(const ControlNode& node, const engine::UiRect& rect)
{
    engine::Vec2 min, max;
    rect.ScreenRect(min, max);
    // Its label and marks belong to it; a label may stand outside its rectangle.
    for (size_t p = node.FirstPart; p < node.EndPart; ++p) {
        const engine::UiRect* part = _controlParts[p].Get();
        if (!part || !part->GetGameObject().ActiveInHierarchy()) continue;
        engine::Vec2 a, b;
        part->ScreenRect(a, b);
        min = {std::min(min.x, a.x), std::min(min.y, a.y)};
        max = {std::max(max.x, b.x), std::max(max.y, b.y)};
    }
    _taken.emplace_back(min, max);
}

void PointerSystem::ScreenLine(const engine::Vec3& exit, const engine::Vec3& toTarget, engine::Vec2& from,
                               engine::Vec2& direction) const
{
    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    const engine::Vec3 player3 = cam->WorldToScreenPoint(player->Position());
    // A player behind the camera (it never is while the rig follows it) gives the middle.
    from = player3.z > 0.0f ? engine::Vec2{player3.x, player3.y} : screen * 0.5f;
    // Both ends of the line are projected and subtracted on screen, so the direction follows the
    // camera's perspective and not the world's axes.
    const engine::Vec3 exit3 = cam->WorldToScreenPoint(exit);
    direction = {exit3.x - from.x, exit3.y - from.y};
    // A target close beside the player leaves the view almost at once: a metre toward it
    // gives the direction instead.
    if (direction.Magnitude() < 1.0f) {
        const engine::Vec3 ahead = cam->WorldToScreenPoint(player->Position() + toTarget.Normalized());
        direction = {ahead.x - from.x, ahead.y - from.y};
    }
}

void PointerSystem::Place(const PointerInfo& info, const engine::Plane planes[6])
{
    PointerUI* ui = info.PointerUI.Get();
    const Pointer* tracked = info.PointerObject.Get();
    // An entry without a widget or with its object gone is passed over, and its widget is neither
    // moved nor hidden.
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
    // With the nearest plane 10 away and the target 25 away, f is 10, the widget shows and exit
    // lies 8.5 from the player. With the plane 30 away, or no plane hit at all, f is clamped to 25
    // and the target counts as in view.
    const float f = std::clamp(nearest, 0.0f, length);
    const bool shown = f < length;
    const engine::Vec3 exit = ray.GetPoint(f * EDGE_FRACTION);
    engine::Vec2 start, direction;
    ScreenLine(exit, d, start, direction);
    const float perReference = static_cast<float>(engine::Screen::Height()) / REFERENCE_SCREEN_HEIGHT;
    const ScreenEdge::Extents extents = ui->Extents();
    const ScreenEdge edge({static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())},
                          extents, _edgeMargin * perReference);
    engine::Vec2 at = edge.Along(start, direction);
    // Only a shown widget searches for room and takes it; a hidden one must not push the others
    // aside.
    if (shown) {
        if (!_areasFound) {
            FindClearAreas();
            _areasFound = true;
        }
        // An eighth of a widget at a time finds the nearest free place closely, and packs the
        // widgets tightly enough along an edge crowded with controls.
        const float step = std::max((extents.Left + extents.Right) * 0.125f, 1.0f);
        // A ring too full for another widget: it keeps off the HUD at least.
        if (!edge.Free(at, _taken, step)) {
            // If this fails too, `at` keeps the place from Along, since Free changes it only on
            // success.
            edge.Free(at, std::span<const ScreenEdge::Box>(_taken.data(), _hudAreas), step);
        }
        _taken.push_back(edge.BoxAt(at));
    }
    // Measured on the world's ground plane, not on screen: a target straight along +z gives 90 -
    // 90 = 0, and one along +x gives -90.
    const float angle = std::atan2(d.z, d.x) * engine::RAD2DEG - 90.0f;
    ui->GetGameObject().SetActive(shown);
    // The depth comes from the exit point, while x and y come from the edge.
    ui->UpdateTransform({at.x, at.y, cam->WorldToScreenPoint(exit).z}, engine::Quat::Euler(0.0f, 0.0f, angle));
}

} // namespace game
