#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/widgets/Pointer.h"
#include "game/widgets/PointerUI.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// One screen-edge widget per tracked object. While the object is outside the camera's view
// its widget sits at the screen's edge, `_edgeMargin` in from it, where the line on screen from
// the player toward the object meets the edge, with the arrow turned toward it; in view the
// widget is hidden. Widgets are placed after every frame's updates, so they match the camera
// as it is drawn. Whether a widget shows is judged in the world, on the line from the player
// to the object against the view volume.
//
// Shown widgets never lie on each other, nor on the screen areas given to `_keepClear` (the
// inventory strip: the box round its active children), `_keepOff` (whole rectangles: the
// HUD's corner widgets) or `_keepOffControlsOf` (every active button and toggle below those
// objects, with its active children, such as a toggle's label below its ring), so they
// never hide a control: a widget whose place is taken slides
// along the edge to the nearest free one, in the list's order. The tracked object's `Pointer`
// is the key. Every operation that takes a key acts on the
// first entry with that key and ignores keys that are not registered; registering a key twice
// makes two widgets. The system does not notice a tracked object's destruction: its owner
// removes the key first.
class PointerSystem final : public engine::Component {
    TW_COMPONENT(PointerSystem)

public:
    struct PointerInfo {
        engine::Ref<Pointer> PointerObject;
        engine::Ref<class PointerUI> PointerUI;
    };

    // The point this fraction of the way from the player to where the line toward the target
    // leaves the view volume gives the widget's direction on screen.
    static constexpr float EDGE_FRACTION = 0.85f;

    static inline engine::Ref<PointerSystem> instance;

    // A widget from the tower template (`isTower`) or the enemy template showing `sprite`.
    void Add(Pointer* pointerObject, const std::shared_ptr<engine::Sprite>& sprite, bool isTower);
    // A widget from the essential template, with the template's own picture.
    void AddPortal(Pointer* pointerObject);
    // Destroys the key's widget and forgets the key; the other entries keep their order.
    void Remove(const Pointer* pointerObject);
    // The key's widget shows `count` in decimal digits.
    void UpdateInfo(const Pointer* pointer, int32_t count);
    // The key's widget's radial fill, 0 to 1.
    void UpdateFilling(const Pointer* pointer, float filling);
    void UpdateSprite(const Pointer* pointer, const std::shared_ptr<engine::Sprite>& sprite);
    const std::vector<PointerInfo>& Pointers() const { return pointers; }
    // The widget of the key's first entry; null when the key is not registered.
    PointerUI* WidgetOf(const Pointer* pointer) const;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    PointerUI* Create(const engine::Ref<engine::GameObject>& prefab);
    // The screen boxes of `_keepClear`, `_keepOff` and `_keepOffControlsOf` this frame, into
    // `_taken`.
    void FindClearAreas();
    // An object below `_keepOffControlsOf`, in the order of a walk down the tree, with the
    // components the walk asks about and the rectangles of its children.
    struct ControlNode {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::UiRect> Rect;
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Toggle> Toggle;
        engine::Ref<engine::Image> Image;
        size_t FirstPart = 0, EndPart = 0; // its children's rectangles in `_controlParts`
        size_t End = 0;                    // the index past everything below it
    };

    // The boxes of the controls below `_keepOffControlsOf`, but none on a panel with a
    // backdrop over the whole screen (an end panel): the widgets lie under that backdrop with
    // everything else. A control's own children are not searched.
    void AddControls();
    void AddControl(const ControlNode& node, const engine::UiRect& rect);
    // Lists the objects below `_keepOffControlsOf` again when the scene's tree changed.
    void RefreshControls();
    void ListControls(engine::GameObject& object);
    static bool Backdrop(const engine::Image* image, const engine::UiRect& rect);
    void Place(const PointerInfo& info, const engine::Plane planes[6]);
    // The screen point the widget starts from (the player's) and its direction on screen.
    void ScreenLine(const engine::Vec3& exit, const engine::Vec3& toTarget, engine::Vec2& from,
                    engine::Vec2& direction) const;

    std::vector<PointerInfo> pointers;
    engine::Ref<engine::GameObject> enemyPointerPrefab;
    engine::Ref<engine::GameObject> towerPointerPrefab;
    engine::Ref<engine::GameObject> portalPointerPrefab;
    engine::Ref<engine::Transform> arrowsParent;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Camera> cam;
    // Screen areas the widgets keep off (the HUD's inventory strip): each is the box around
    // the rectangle's active children, so an empty strip keeps nothing clear.
    std::vector<engine::Ref<engine::UiRect>> _keepClear;
    std::vector<engine::Ref<engine::UiRect>> _keepOff;
    std::vector<engine::Ref<engine::GameObject>> _keepOffControlsOf;
    // Pixels between a widget and the screen's edge, on a screen 720 pixels high.
    float _edgeMargin = 16.0f;
    // This frame's areas the next widget keeps off: the HUD's and the widgets placed so far.
    std::vector<ScreenEdge::Box> _taken;
    // How many of `_taken`'s first boxes are the HUD's.
    size_t _hudAreas = 0;
    // Whether `_taken` holds this frame's HUD boxes yet.
    bool _areasFound = false;
    // The walk below `_keepOffControlsOf`, as of the scene's tree `_controlsVersion`.
    std::vector<ControlNode> _controls;
    std::vector<engine::Ref<engine::UiRect>> _controlParts;
    uint64_t _controlsVersion = 0;
    size_t _frozenToken = 0; // the frozen-frame listener that keeps placing while paused
};

} // namespace game
