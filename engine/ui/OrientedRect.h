#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

class Fields;
class UiRect;

// Two placements of its object's UI rectangle: one for a canvas wider than tall (a phone
// held sideways, the desktop), one for a taller canvas (a phone held upright). The one that
// fits is applied when the object wakes and whenever the canvas's shape flips, and what lies
// below is laid out again in the new rectangle.
class OrientedRect final : public Component {
    TW_COMPONENT(OrientedRect)

public:
    struct Placement {
        // The UiRect fields it sets, with their meaning there (fractions of the parent, canvas units).
        Vec2 AnchorMin{0.5f, 0.5f};
        // The anchor box's upper-right corner, fractions of the parent.
        Vec2 AnchorMax{0.5f, 0.5f};
        // The element's own point at its position, fractions of its size.
        Vec2 Pivot{0.5f, 0.5f};
        // Canvas units added to the anchor box's size.
        Vec2 SizeDelta{100.0f, 100.0f};
        // Canvas units from the anchor point to the pivot.
        Vec2 AnchoredPosition;

        // The placement's fields, for the scene file.
        void Reflect(Fields& f);
        // Sets `rect` to this placement; its children keep their anchored places.
        void ApplyTo(UiRect& rect) const;
    };

    // Applied while the canvas is at least as wide as tall.
    Placement Landscape;
    // Applied while the canvas is taller than wide.
    Placement Portrait;

    // Whether the portrait placement is the one applied.
    bool IsPortrait() const { return _portrait == 1; }

    void Reflect(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();

    int _portrait = -1; // not applied yet
};

} // namespace engine
