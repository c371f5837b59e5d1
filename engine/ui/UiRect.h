#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// The rectangle of a screen-space UI element. Its transform's position is the pivot's place:
// on a canvas that is in screen pixels (origin bottom-left). The element's size follows its
// anchors within the parent rectangle plus SizeDelta; AnchoredPosition is the pivot's offset
// from the anchor point, and it is what stays put when the screen changes size.
class UiRect final : public Component {
    TW_COMPONENT(UiRect)

public:
    // Corners of the anchor box as fractions of the parent rectangle (0,0 bottom-left).
    Vec2 AnchorMin{0.5f, 0.5f};
    // Its upper-right corner; equal to AnchorMin for a point anchor.
    Vec2 AnchorMax{0.5f, 0.5f};
    // The point of the element that sits at its position, as a fraction of its size.
    Vec2 Pivot{0.5f, 0.5f};
    // Canvas units added to the anchor box's size (the whole size for point anchors).
    Vec2 SizeDelta{100.0f, 100.0f};

    // Size in the element's own units (before its transform's scale).
    Vec2 Size() const;
    // Canvas units from the anchor point to the pivot.
    Vec2 AnchoredPosition() const;
    // Moves the pivot to `position` canvas units from the anchor point, now, for the parent's
    // current size; keeps the transform's z.
    void SetAnchoredPosition(const Vec2& position);
    // Corners in screen pixels, ignoring rotation: (min x, min y) and (max x, max y).
    void ScreenRect(Vec2& min, Vec2& max) const;
    // Whether a point in screen pixels lies in the rectangle, edges included.
    bool Contains(const Vec2& screenPoint) const;

    // Places the element again after its parent changed size, keeping AnchoredPosition.
    void Relayout();

    void Reflect(Fields& f) override;
    void Awake() override;

private:
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
    Vec2 AnchorOffset(const Vec2& parentSize) const;

    Vec2 _anchoredPosition;
    Vec2 _layoutParentSize{-1.0f, -1.0f};
};

} // namespace engine
