#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// The root of a screen-space UI. It covers the screen and scales its content so that the
// reference resolution fits: Match 0 fits the width, 1 the height, in between a blend. A
// canvas inside another one is laid out as part of it and only sorts on its own.
class Canvas final : public Component {
    TW_COMPONENT(Canvas)

public:
    // The screen size, in pixels, the UI was laid out for.
    Vec2 ReferenceResolution{1280.0f, 720.0f};
    // 0 fits the reference width, 1 its height; in between they blend.
    float Match = 1.0f;
    // Canvases draw and take presses in this order, lowest first (later ones on top).
    int32_t SortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const { return _scale; }
    // Size in canvas units (the screen divided by the scale factor).
    Vec2 Size() const { return _size; }
    // Follows the screen size; runs on creation and whenever the screen changed.
    void Fit();

    void Reflect(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

private:
    const Canvas* EnclosingCanvas() const;
    void RelayoutContent();

    float _scale = 1.0f;
    Vec2 _size{1280.0f, 720.0f};
    int _fittedWidth = 0;
    int _fittedHeight = 0;
};

} // namespace engine
