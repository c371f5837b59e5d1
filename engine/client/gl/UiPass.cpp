/*
 * Walks the object tree of each canvas and turns its images and texts into textured quads in
 * screen pixels, all sent through one shared batch. DrawTree makes two sweeps over an object's
 * components: the first finds its rectangle and the state of its button or toggle, the second
 * draws with them. Press and dim effects travel down in a Look passed by value, so they reach an
 * object's children but not its siblings. DrawImage and DrawText choose the batch's texture before
 * adding quads, and Draw flushes what is left at the end.
 */
#include "engine/client/gl/UiPass.h"

#include "engine/client/gl/QuadBatch.h"
#include "engine/client/gl/TextCache.h"
#include "engine/client/gl/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine::gl {

namespace {

// Screen pixels (origin bottom-left) to clip space; z is flattened, the UI has no depth.
Mat4 PixelProjection(int width, int height)
{
    // With a width of 800, x = 0 lands at -1, 400 at 0 and 800 at 1. Both sizes must be above
    // zero.
    Mat4 m;
    m.m[0][0] = 2.0f / static_cast<float>(width);
    m.m[1][1] = 2.0f / static_cast<float>(height);
    m.m[2][2] = 0.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    return m;
}

struct LocalRect {
    float X0, Y0, X1, Y1;
};

// The rectangle in the element's own units, around its pivot.
LocalRect RectOf(const UiRect& rect)
{
    // A 100 x 40 element with pivot (0.5, 0) spans x from -50 to 50 and y from 0 to 40.
    const Vec2 size = rect.Size();
    const float x0 = -size.x * rect.Pivot.x, y0 = -size.y * rect.Pivot.y;
    return {x0, y0, x0 + size.x, y0 + size.y};
}

void AddQuad(QuadBatch& batch, const Mat4& world, const LocalRect& r, const float uv[4], const Rgba& color,
             float arcSweep)
{
    const float xs[4] = {r.X0, r.X1, r.X1, r.X0}, ys[4] = {r.Y0, r.Y0, r.Y1, r.Y1};
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    // These run 0 to 1 over the quad whatever part of the texture uv selects, unlike the texture
    // coordinates above.
    const float ls[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    BatchVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = world.MultiplyPoint3x4({xs[i], ys[i], 0.0f});
        v[i] = {{p.x, p.y, 0.0f}, {us[i], vs[i]}, {}, {ls[i][0], ls[i][1]}, {0.0f, arcSweep}};
        QuadBatch::PackColor(color, v[i].Color);
    }
    batch.Add(v[0], v[1], v[2], v[3]);
}

} // namespace

UiPass::UiPass(TextureCache& textures, QuadBatch& batch, TextCache& text)
    : _textures(textures), _batch(batch), _text(text), _rectType(&UiRect::StaticType()),
      _imageType(&Image::StaticType()), _textType(&Text::StaticType()), _buttonType(&Button::StaticType()),
      _toggleType(&Toggle::StaticType()), _canvasType(&Canvas::StaticType())
{
}

void UiPass::Draw(const DrawList& list, int width, int height)
{
    // Returning here leaves the GL state untouched.
    if (list.Canvases.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One texture a draw: UI quads cover much of the screen, and a draw that may choose among
    // several textures pays for reading all of them at every pixel on a software renderer.
    _batch.Begin(PixelProjection(width, height), 1);
    // The canvas object is passed as both arguments, so that its own Canvas component does not end
    // the walk at once.
    for (const Canvas* canvas : list.Canvases) DrawTree(canvas->GetGameObject(), canvas->GetGameObject(), Look{});
    _batch.Flush();
}

void UiPass::DrawTree(const GameObject& object, const GameObject& canvasObject, Look look)
{
    // Skips the whole subtree, not just this object.
    if (!object.ActiveInHierarchy()) return;
    const UiRect* rect = nullptr;
    float depth = 0.0f;
    bool dimmed = false;
    for (const auto& owned : object.Components()) {
        const Component* c = owned.get();
        if (!c->IsActiveAndEnabled()) continue;
        // Types are compared by address, which is what makes the casts below valid; a component
        // reporting any other type is ignored.
        const TypeInfo* type = &c->ComponentType();
        // A canvas inside this one draws in its own turn.
        if (type == _canvasType && &object != &canvasObject) return;
        if (type == _rectType) rect = static_cast<const UiRect*>(c);
        else if (type == _buttonType) {
            const auto* button = static_cast<const Button*>(c);
            dimmed = dimmed || !button->Interactable;
            // If an object has several enabled controls, the last one sets the depth, while any
            // one of them can dim it.
            depth = button->PressDepth();
        } else if (type == _toggleType) {
            const auto* toggle = static_cast<const Toggle*>(c);
            dimmed = dimmed || !toggle->Interactable;
            depth = toggle->PressDepth();
        }
    }
    look.Dimmed = look.Dimmed || dimmed;
    // An object without an enabled rectangle draws nothing and is not pushed in, but its children
    // are still visited and inherit the dimming.
    if (rect) {
        const Mat4 placed = object.GetTransform().LocalToWorld();
        if (depth != 0.0f) Press(look, *rect, placed, depth);
        // Taken after Press, which may have changed the push, so a pressed button's own image
        // moves along with its children.
        const Mat4 world = look.Push * placed;
        for (const auto& owned : object.Components()) {
            const Component* c = owned.get();
            if (!c->IsActiveAndEnabled()) continue;
            const TypeInfo* type = &c->ComponentType();
            // Dimming is a flag rather than a factor in Shade, so nested disabled controls do not
            // darken twice. Under a fully pressed button a dimmed image gets 0.8 * 0.78 = 0.624.
            if (type == _imageType) DrawImage(*static_cast<const Image*>(c), *rect, world, look.Shade * (look.Dimmed ? DIM_SHADE : 1.0f));
            else if (type == _textType) DrawText(*static_cast<const Text*>(c), *rect, world);
        }
    }
    for (const Transform* child : object.GetTransform().Children())
        DrawTree(child->GetGameObject(), canvasObject, look);
}

void UiPass::Press(Look& look, const UiRect& rect, const Mat4& placed, float depth)
{
    // Scaled about the button's middle on screen, so it sinks in place.
    const LocalRect r = RectOf(rect);
    // Includes the pushes from above, since the button may already have been moved by a pressed
    // ancestor.
    const Vec3 middle = (look.Push * placed).MultiplyPoint3x4({(r.X0 + r.X1) * 0.5f, (r.Y0 + r.Y1) * 0.5f, 0.0f});
    // Half pressed gives 0.96 and fully pressed 0.92; an overshoot of -0.25 gives 1.02.
    const float scale = 1.0f - (1.0f - PRESS_SHRINK) * depth;
    // Read right to left: move the middle to the origin, scale, move back. It goes in front of the
    // older push because the middle is already in pushed screen coordinates.
    const Mat4 push = Mat4::TRS(middle, Quat::Identity(), {scale, scale, 1.0f}) *
                      Mat4::TRS(-middle, Quat::Identity(), Vec3::One());
    look.Push = push * look.Push;
    if (depth > 0.0f) look.Shade *= 1.0f - (1.0f - PRESS_SHADE) * depth;
}

void UiPass::DrawImage(const Image& image, const UiRect& rect, const Mat4& world, float shade)
{
    Rgba color = image.Color;
    if (shade != 1.0f) color = {color.r * shade, color.g * shade, color.b * shade, color.a};
    const float amount = std::clamp(image.FillAmount, 0.0f, 1.0f);
    // Tested before the texture lookup, so an image that is invisible does not cause its file to
    // be decoded. The fill amount counts only when a fill method is set.
    if (color.a <= 0.0f || (image.Fill != FillMethod::None && amount <= 0.0f)) return;
    const GpuTexture& texture = _textures.Get(image.Picture.get());
    _batch.SetTexture(texture.Handle(), _textures.ClampSampler());

    LocalRect r = RectOf(rect);
    if (image.PreserveAspect && image.Picture && texture.Height() > 0) {
        // Shrink one side to the picture's proportions, keeping the pivot where it is.
        const float w = r.X1 - r.X0, h = r.Y1 - r.Y0;
        const float aspect = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
        // A 200 x 100 rectangle with a square picture and a centred pivot is too wide: fitted is
        // 100 and X0 moves from -100 to -50, leaving -50 to 50. The other branch does the same for
        // height.
        if (h > 0.0f && w / h > aspect) {
            const float fitted = h * aspect;
            r.X0 += (w - fitted) * rect.Pivot.x;
            r.X1 = r.X0 + fitted;
        } else if (aspect > 0.0f) {
            const float fitted = w / aspect;
            r.Y0 += (h - fitted) * rect.Pivot.y;
            r.Y1 = r.Y0 + fitted;
        }
    }
    float uv[4] = {0, 0, 1, 1};
    float sweep = QuadBatch::FULL_ARC;
    switch (image.Fill) {
    // Rectangle and texture are cut by the same share, so the picture is cropped rather than
    // squeezed: 0.25 of a 200 wide image draws its first 50 units with u up to 0.25. This follows
    // the aspect fit, so the share is of the fitted size.
    case FillMethod::Horizontal:
        r.X1 = r.X0 + (r.X1 - r.X0) * amount;
        uv[2] = amount;
        break;
    case FillMethod::Vertical:
        r.Y1 = r.Y0 + (r.Y1 - r.Y0) * amount;
        uv[3] = amount;
        break;
    // The quad keeps its full size here; only the sweep handed to the batch shrinks.
    case FillMethod::Radial360: sweep = amount * QuadBatch::FULL_ARC; break;
    case FillMethod::None: break;
    }
    AddQuad(_batch, world, r, uv, color, sweep);
}

// Takes no shade, so text under a dimmed or pressed button keeps its colours, though it still
// moves and shrinks through world.
void UiPass::DrawText(const Text& text, const UiRect& rect, const Mat4& world)
{
    if (!_text.Ready() || text.Value.empty()) return;
    const LocalRect r = RectOf(rect);
    TextLayout::Settings settings;
    settings.Size = static_cast<float>(text.FontSize);
    settings.BoxWidth = r.X1 - r.X0;
    settings.Wrap = true;
    settings.Align = text.Align;
    settings.Color = text.Color;
    const TextLayout& layout = _text.Layout(&text, text.Value, settings);
    if (layout.Glyphs().empty()) return;
    // Glyph positions are measured from the left edge across and from the rectangle's middle up
    // and down, hence the different origins used for each below.
    const float middle = (r.Y0 + r.Y1) * 0.5f;
    for (const PlacedGlyph& g : layout.Glyphs()) {
        // Glyphs come from the font's atlas, inline icons from their own pictures.
        _batch.SetTexture(g.Icon < 0 ? _text.Atlas() : _textures.Get(_text.IconPicture(g.Icon)).Handle(),
                          _textures.ClampSampler());
        const float uv[4] = {g.U0, g.V0, g.U1, g.V1};
        AddQuad(_batch, world, {r.X0 + g.Left, middle + g.Bottom, r.X0 + g.Right, middle + g.Top}, uv, g.Color,
                QuadBatch::FULL_ARC);
    }
}

} // namespace engine::gl
