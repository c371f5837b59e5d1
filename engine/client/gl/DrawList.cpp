/*
 * Walks the active scene once a frame and sorts what it finds into per-kind lists for the drawing
 * passes. Collect clears the lists, sends each root through the recursive Visit, then orders the
 * canvases. Visit hands two facts down the tree by value, the outline in force and whether a
 * canvas is above, so a change made on one object reaches its descendants but not its siblings.
 * The lists hold plain pointers into the scene and own nothing.
 */
#include "engine/client/gl/DrawList.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SeaRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"

#include <algorithm>

namespace engine::gl {

// Visit compares type addresses, so these pointers are fetched once here instead of once per
// component.
DrawList::DrawList()
    : _meshType(&MeshRenderer::StaticType()), _skinnedType(&SkinnedMeshRenderer::StaticType()),
      _spriteType(&SpriteRenderer::StaticType()), _lineType(&LineRenderer::StaticType()),
      _emitterType(&ParticleEmitter::StaticType()), _textType(&WorldText::StaticType()),
      _outlineType(&Outline::StaticType()), _cameraType(&Camera::StaticType()), _lightType(&Light::StaticType()),
      _canvasType(&Canvas::StaticType()), _seaType(&SeaRenderer::StaticType())
{
}

void DrawList::Clear()
{
    MainCamera = nullptr;
    Sun = nullptr;
    Sea = nullptr;
    Meshes.clear();
    Sprites.clear();
    Lines.clear();
    Emitters.clear();
    Texts.clear();
    Canvases.clear();
}

// Without the Clear, pointers from the previous scene state would stay in the lists.
void DrawList::Collect(const Scene& scene)
{
    Clear();
    for (const GameObject* root : scene.Roots()) Visit(*root, nullptr, false);
    // The sort has to be stable so that equal orders keep tree order: canvases A, B, C with orders
    // 1, 0, 1 come out as B, A, C.
    std::stable_sort(Canvases.begin(), Canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
}

// Takes two passes over the components: an outline or canvas may be listed after the renderer it
// affects, so both are settled before anything is gathered.
void DrawList::Visit(const GameObject& object, const Outline* outline, bool underCanvas)
{
    // Inactive objects end the walk here, and their whole subtree goes with them.
    if (!object.ActiveInHierarchy()) return;
    // Components are matched by their exact type (all of these classes are final), which is
    // much cheaper than a dynamic_cast per component per frame.
    for (const auto& owned : object.Components()) {
        const Component* c = owned.get();
        if (!c->IsActiveAndEnabled()) continue;
        const TypeInfo* type = &c->ComponentType();
        if (type == _outlineType) {
            const auto* o = static_cast<const Outline*>(c);
            // An enabled outline replaces the inherited one even when it shows nothing: with alpha
            // or width 0 this object and its descendants carry no outline.
            outline = o->Color().a > 0.0f && o->Width() > 0.0f ? o : nullptr;
        } else if (type == _canvasType) {
            Canvases.push_back(static_cast<const Canvas*>(c));
            // Set only by an enabled canvas; below a disabled one the objects still count as world
            // drawing.
            underCanvas = true;
        }
    }
    // Screen-space UI trees hold no world drawing; the canvas pass walks them itself.
    if (!underCanvas) {
        for (const auto& owned : object.Components()) {
            const Component* c = owned.get();
            if (!c->IsActiveAndEnabled()) continue;
            const TypeInfo* type = &c->ComponentType();
            if (type == _meshType || type == _skinnedType) {
                const auto* r = static_cast<const Renderer*>(c);
                const Mesh* shape = type == _meshType ? static_cast<const MeshRenderer*>(c)->MeshData.get()
                                                      : static_cast<const SkinnedMeshRenderer*>(c)->MeshData.get();
                // Skinned meshes always cast. The type test comes first so that the cast to
                // MeshRenderer is made only on a MeshRenderer.
                const bool casts = type != _meshType || static_cast<const MeshRenderer*>(c)->CastShadows;
                if (shape)
                    Meshes.push_back(
                        {shape, r->SharedMaterial().get(), object.GetTransform().LocalToWorld(), outline, casts});
            } else if (type == _spriteType) {
                Sprites.push_back(static_cast<const SpriteRenderer*>(c));
            } else if (type == _lineType) {
                Lines.push_back(static_cast<const LineRenderer*>(c));
            } else if (type == _emitterType) {
                Emitters.push_back(static_cast<const ParticleEmitter*>(c));
            } else if (type == _textType) {
                Texts.push_back(static_cast<const WorldText*>(c));
            } else if (type == _cameraType) {
                // Cameras, lights and seas keep the first match in tree order. One below an
                // enabled canvas is not considered.
                if (!MainCamera && object.CompareTag("MainCamera")) MainCamera = static_cast<const Camera*>(c);
            } else if (type == _lightType) {
                if (!Sun) Sun = static_cast<const Light*>(c);
            } else if (type == _seaType) {
                if (!Sea) Sea = static_cast<const SeaRenderer*>(c);
            }
        }
    }
    // Children are visited even below a canvas, since canvases nested there need their own entry.
    for (const Transform* child : object.GetTransform().Children()) Visit(child->GetGameObject(), outline, underCanvas);
}

} // namespace engine::gl
