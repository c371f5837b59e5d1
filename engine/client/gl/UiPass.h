#pragma once

#include "engine/client/gl/DrawList.h"
#include "engine/core/Mat4.h"

namespace engine {
class Button;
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
// so a greyed-out control never lets the world show through. A button held down is drawn
// pushed in by its press depth: it and everything below it shrink toward its middle by up to
// PRESS_SHRINK and its images darken by up to PRESS_SHADE; the spring back's overshoot draws
// it a touch larger, not lighter.
class UiPass {
public:
    // The tint of a dimmed image (a non-interactable button's look).
    static constexpr float DIM_SHADE = 0.78f;
    // A fully pressed button: its size and its images' shade, as fractions of its rest look.
    static constexpr float PRESS_SHRINK = 0.92f;
    static constexpr float PRESS_SHADE = 0.8f;

    // Draws through the caches and batch given, which must outlive it.
    UiPass(TextureCache& textures, QuadBatch& batch, TextCache& text);

    // Draws the list's canvases over whatever is on screen, in pixels of a `width` x `height`
    // drawable; nothing without canvases.
    void Draw(const DrawList& list, int width, int height);

private:
    // How a subtree is drawn: the screen-space push of pressed buttons above it (applied after
    // each object's own placement) and the shade of its images (dimmed, pressed).
    struct Look {
        Mat4 Push;
        // The shade of pressed buttons above; a dimmed subtree is shaded once more, once.
        float Shade = 1.0f;
        bool Dimmed = false;
    };

    void DrawTree(const GameObject& object, const GameObject& canvasObject, Look look);
    // Pushes `look` in by a button's press depth: its images darker, its subtree smaller.
    void Press(Look& look, const UiRect& rect, const Mat4& placed, float depth);
    void DrawImage(const Image& image, const UiRect& rect, const Mat4& world, float shade);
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
