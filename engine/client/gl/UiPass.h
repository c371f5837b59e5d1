#pragma once

#include "engine/client/gl/DrawList.h"
#include "engine/core/Mat4.h"

namespace engine {
class GameObject;
class Image;
class Text;
class UiRect;
struct TypeInfo;
} // namespace engine

namespace engine::gl {

class QuadBatch;
class TextCache;
class TextureCache;

// The screen-space UI over the 3D scene: canvases in sorting order, each tree depth first
// (later things over earlier ones, as the pointer finds them). Images fill their rectangle,
// transformed by their object's placement (so rotated arrows turn), with Horizontal,
// Vertical and Radial360 fills; texts are laid out in their rectangle. Images under a
// button or toggle that is not interactable are dimmed: shaded darker, as opaque as they are,
// so a greyed-out control never lets the world show through.
class UiPass {
public:
    // The tint of a dimmed image (a non-interactable button's look).
    static constexpr float DIM_SHADE = 0.78f;

    // Draws through the caches and batch given, which must outlive it.
    UiPass(TextureCache& textures, QuadBatch& batch, TextCache& text);

    // Draws the list's canvases over whatever is on screen, in pixels of a `width` x `height`
    // drawable; nothing without canvases.
    void Draw(const DrawList& list, int width, int height);

private:
    void DrawTree(const GameObject& object, const GameObject& canvasObject, bool dimmed);
    void DrawImage(const Image& image, const UiRect& rect, const Mat4& world, bool dimmed);
    void DrawText(const Text& text, const UiRect& rect, const Mat4& world);

    TextureCache& _textures;
    QuadBatch& _batch;
    TextCache& _text;
    const TypeInfo* _rectType;
    const TypeInfo* _imageType;
    const TypeInfo* _textType;
    const TypeInfo* _buttonType;
    const TypeInfo* _toggleType;
    const TypeInfo* _canvasType;
};

} // namespace engine::gl
