/*
 * Converts between a rectangle's anchored layout and its transform's local position. Size is
 * computed on each call, working up through parent rectangles until a canvas supplies its own
 * size. SetAnchoredPosition moves the transform and records the position and parent size it used,
 * which Relayout later compares with the current parent. Anchors and pivot must be set before that
 * call, as the offset depends on them.
 */
#include "engine/ui/UiRect.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

TW_REGISTER_COMPONENT(UiRect)

void UiRect::Reflect(Fields& f)
{
    f("anchorMin", AnchorMin);
    f("anchorMax", AnchorMax);
    f("pivot", Pivot);
    f("sizeDelta", SizeDelta);
    f("anchoredPosition", _anchoredPosition);
}

// A canvas on the parent takes precedence over its rectangle. With neither, the size is zero and
// only SizeDelta counts.
Vec2 UiRect::ParentSize() const
{
    const Transform* parent = GetTransform().Parent();
    if (!parent) return {0.0f, 0.0f};
    if (const auto* canvas = parent->GetGameObject().GetComponent<Canvas>()) return canvas->Size();
    if (const auto* rect = parent->GetGameObject().GetComponent<UiRect>()) return rect->Size();
    return {0.0f, 0.0f};
}

Vec2 UiRect::ParentPivot() const
{
    const Transform* parent = GetTransform().Parent();
    if (!parent) return {0.5f, 0.5f};
    if (const auto* rect = parent->GetGameObject().GetComponent<UiRect>()) return rect->Pivot;
    return {0.5f, 0.5f}; // a canvas pivots on its centre
}

Vec2 UiRect::Size() const
{
    const Vec2 parent = ParentSize();
    // In a parent 800 wide, anchors 0 to 1 with SizeDelta -40 give 760.
    return {parent.x * (AnchorMax.x - AnchorMin.x) + SizeDelta.x, parent.y * (AnchorMax.y - AnchorMin.y) + SizeDelta.y};
}

Vec2 UiRect::AnchorOffset(const Vec2& parentSize) const
{
    // The anchor point (the pivot-weighted point of the anchor rectangle) relative to the
    // parent's pivot.
    const Vec2 pivot = ParentPivot();
    const float ax = AnchorMin.x + (AnchorMax.x - AnchorMin.x) * Pivot.x;
    const float ay = AnchorMin.y + (AnchorMax.y - AnchorMin.y) * Pivot.y;
    // With a parent 800 wide pivoting at 0.5 and an anchor point at 0, the offset is 800 * (0 -
    // 0.5) = -400, the left edge.
    return {parentSize.x * (ax - pivot.x), parentSize.y * (ay - pivot.y)};
}

// Read from the live transform, so it includes moves made without SetAnchoredPosition, which the
// stored field does not.
Vec2 UiRect::AnchoredPosition() const
{
    const Vec3& local = GetTransform().LocalPosition();
    const Vec2 offset = AnchorOffset(ParentSize());
    return {local.x - offset.x, local.y - offset.y};
}

void UiRect::SetAnchoredPosition(const Vec2& position)
{
    const Vec2 parent = ParentSize();
    const Vec2 offset = AnchorOffset(parent);
    const Vec3& local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({position.x + offset.x, position.y + offset.y, local.z});
    _anchoredPosition = position;
    _layoutParentSize = parent;
}

void UiRect::Awake() { SetAnchoredPosition(_anchoredPosition); }

void UiRect::Relayout()
{
    const Vec2 parent = ParentSize();
    if (parent == _layoutParentSize) return;
    Vec2 anchored = _anchoredPosition;
    // Negative means never placed, so the stored position is used. Otherwise the current place is
    // measured against the old parent size: anchored to the right edge of a centre-pivoted parent
    // growing from 800 to 1000, local x 380 means -20, and becomes 480.
    if (_layoutParentSize.x >= 0.0f) {
        const Vec3& local = GetTransform().LocalPosition();
        const Vec2 old = AnchorOffset(_layoutParentSize);
        anchored = {local.x - old.x, local.y - old.y};
    }
    SetAnchoredPosition(anchored);
}

void UiRect::ScreenRect(Vec2& min, Vec2& max) const
{
    const Vec3 pivot = GetTransform().Position();
    const Vec3 scale = GetTransform().LossyScale();
    const Vec2 size = Size();
    const float w = size.x * scale.x, h = size.y * scale.y;
    // Width 100 at scale 2 with its centre pivot at x 300 spans 200 to 400.
    min = {pivot.x - w * Pivot.x, pivot.y - h * Pivot.y};
    max = {min.x + w, min.y + h};
}

bool UiRect::Contains(const Vec2& p) const
{
    Vec2 min, max;
    ScreenRect(min, max);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

} // namespace engine
