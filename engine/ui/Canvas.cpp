#include "engine/ui/Canvas.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <vector>

namespace engine {

TW_REGISTER_COMPONENT(Canvas)

void Canvas::Reflect(Fields& f)
{
    f("referenceResolution", ReferenceResolution).Above(0);
    f("match", Match).Range(0, 1);
    f("sortingOrder", SortingOrder);
}

void Canvas::Awake() { Fit(); }

void Canvas::LateUpdate()
{
    if (Screen::Width() != _fittedWidth || Screen::Height() != _fittedHeight) Fit();
}

const Canvas* Canvas::EnclosingCanvas() const
{
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (const auto* canvas = t->GetGameObject().GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void Canvas::Fit()
{
    _fittedWidth = Screen::Width();
    _fittedHeight = Screen::Height();
    if (const Canvas* outer = EnclosingCanvas()) {
        // A canvas inside another is placed and scaled by the outer one like any element; it
        // only draws (and takes presses) in its own sorting turn.
        const auto* rect = GetGameObject().GetComponent<UiRect>();
        _scale = 1.0f;
        _size = rect ? rect->Size() : outer->Size();
        RelayoutContent();
        return;
    }
    const float w = static_cast<float>(_fittedWidth), h = static_cast<float>(_fittedHeight);
    // Blend the width and height fits in log space, so halfway is a fair compromise.
    const float logW = std::log2(w / ReferenceResolution.x), logH = std::log2(h / ReferenceResolution.y);
    _scale = std::pow(2.0f, logW + (logH - logW) * Clamp01(Match));
    _size = {w / _scale, h / _scale};
    Transform& t = GetTransform();
    t.SetLocalScale({_scale, _scale, 1.0f});
    t.SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
    RelayoutContent();
}

void Canvas::RelayoutContent()
{
    std::vector<UiRect*> rects;
    GetGameObject().GetComponentsInChildren<UiRect>(rects, true);
    for (UiRect* rect : rects) rect->Relayout();
}

} // namespace engine
