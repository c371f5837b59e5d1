/*
 * Switches a UI rectangle between its two placements as the nearest canvas above it changes shape.
 * Awake and each LateUpdate call Fit, which compares the canvas's height with its width and stops
 * there unless the result differs from the one last applied. On a flip, ApplyTo rewrites the
 * rectangle and Fit then lays out what is below it.
 */
#include "engine/ui/OrientedRect.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <utility>
#include <vector>

namespace engine {

TW_REGISTER_COMPONENT(OrientedRect)

void OrientedRect::Placement::Reflect(Fields& f)
{
    f("anchorMin", AnchorMin);
    f("anchorMax", AnchorMax);
    f("pivot", Pivot);
    f("sizeDelta", SizeDelta);
    f("anchoredPosition", AnchoredPosition);
}

void OrientedRect::Placement::ApplyTo(UiRect& rect) const
{
    // The children are measured from this rectangle's pivot, which may move, so they are read
    // before it changes.
    std::vector<std::pair<UiRect*, Vec2>> children;
    for (Transform* child : rect.GetTransform().Children()) {
        if (auto* r = child->GetGameObject().GetComponent<UiRect>()) children.emplace_back(r, r->AnchoredPosition());
    }
    rect.AnchorMin = AnchorMin;
    rect.AnchorMax = AnchorMax;
    rect.Pivot = Pivot;
    rect.SizeDelta = SizeDelta;
    rect.SetAnchoredPosition(AnchoredPosition);
    for (const auto& [child, anchored] : children) child->SetAnchoredPosition(anchored);
}

void OrientedRect::Reflect(Fields& f)
{
    f("landscape", Landscape);
    f("portrait", Portrait);
}

void OrientedRect::Awake() { Fit(); }

void OrientedRect::LateUpdate() { Fit(); }

void OrientedRect::Fit()
{
    auto* rect = GetComponent<UiRect>();
    const Canvas* canvas = nullptr;
    for (const Transform* t = GetTransform().Parent(); t && !canvas; t = t->Parent())
        canvas = t->GetGameObject().GetComponent<Canvas>();
    // Leaves _portrait untouched, so a later LateUpdate tries again once both exist.
    if (!rect || !canvas) return;
    // A square canvas counts as landscape: 800 by 800 gives 0, 720 by 1280 gives 1.
    const int portrait = canvas->Size().y > canvas->Size().x ? 1 : 0;
    // The starting -1 equals neither result, so the first complete Fit always applies a placement.
    if (portrait == _portrait) return;
    _portrait = portrait;
    (portrait ? Portrait : Landscape).ApplyTo(*rect);
    // Deeper down only sizes change, and parents come before their children here.
    std::vector<UiRect*> below;
    GetGameObject().GetComponentsInChildren<UiRect>(below, true);
    for (UiRect* r : below) {
        if (r != rect) r->Relayout();
    }
}

} // namespace engine
