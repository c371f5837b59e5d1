#include "engine/ui/UiEvents.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

Ref<Component> g_pressed;
bool g_overUi = false;

Component* HandlerOf(GameObject& object)
{
    for (Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        GameObject& o = t->GetGameObject();
        if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
        if (auto* g = o.GetComponent<Toggle>(); g && g->IsActiveAndEnabled()) return g;
        if (auto* j = o.GetComponent<Joystick>(); j && j->IsActiveAndEnabled()) return j;
        if (o.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool TakesPresses(const GameObject& o)
{
    if (const auto* image = o.GetComponent<Image>(); image && image->IsActiveAndEnabled() && image->RaycastTarget)
        return true;
    return o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<Joystick>();
}

bool IsOwnCanvas(const GameObject& object)
{
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsActiveAndEnabled();
}

// Depth first: later objects are drawn over earlier ones, so the last hit wins. A canvas
// inside this one is hit-tested in its own turn, as it is drawn in its own turn.
void FindTop(GameObject& object, const GameObject& canvasObject, const Vec2& p, GameObject*& top)
{
    if (!object.ActiveInHierarchy()) return;
    if (&object != &canvasObject && IsOwnCanvas(object)) return;
    if (const auto* rect = object.GetComponent<UiRect>(); rect && TakesPresses(object) && rect->Contains(p)) top = &object;
    for (Transform* child : object.GetTransform().Children()) FindTop(child->GetGameObject(), canvasObject, p, top);
}

} // namespace

Component* UiEvents::HandlerAt(const Vec2& screen)
{
    if (!SceneManager::Instance().HasActive()) return nullptr;
    // Canvases that are drawn, in the order they are drawn: sorting order, then tree order.
    static std::vector<Canvas*> canvases;
    canvases.clear();
    ActiveScene().FindObjectsOfType<Canvas>(canvases);
    std::erase_if(canvases, [](const Canvas* c) { return !c->IsActiveAndEnabled(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    GameObject* top = nullptr;
    for (Canvas* canvas : canvases) {
        GameObject* hit = nullptr;
        FindTop(canvas->GetGameObject(), canvas->GetGameObject(), screen, hit);
        if (hit) top = hit;
    }
    g_overUi = top != nullptr;
    return top ? HandlerOf(*top) : nullptr;
}

void UiEvents::Process()
{
    const Vec2 p = Input::PointerPosition();
    if (Input::PointerPressed()) {
        g_pressed = HandlerAt(p);
        if (auto* joystick = dynamic_cast<Joystick*>(g_pressed.Get())) joystick->BeginDrag(p);
    } else if (Input::PointerHeld()) {
        if (auto* joystick = dynamic_cast<Joystick*>(g_pressed.Get())) joystick->Drag(p);
    }
    if (Input::PointerReleased()) {
        Component* pressed = g_pressed.Get();
        g_pressed = nullptr;
        if (auto* joystick = dynamic_cast<Joystick*>(pressed)) {
            joystick->EndDrag();
        } else if (pressed && HandlerAt(p) == pressed) {
            if (auto* button = dynamic_cast<Button*>(pressed)) {
                OnTap.Invoke(*button, button->Interactable);
                button->Click();
            } else if (auto* toggle = dynamic_cast<Toggle*>(pressed)) {
                OnTap.Invoke(*toggle, toggle->Interactable);
                toggle->Click();
            }
        }
    }
    // A copy: a joystick's press may switch objects, and with them joysticks, on and off.
    static std::vector<Ref<Joystick>> joysticks;
    joysticks.assign(Joystick::Active().begin(), Joystick::Active().end());
    for (const Ref<Joystick>& ref : joysticks) {
        if (Joystick* j = ref.Get(); j && j->IsActiveAndEnabled()) j->Refresh();
    }
    joysticks.clear();
}

bool UiEvents::PointerOverUi() { return g_overUi; }

void UiEvents::Reset()
{
    g_pressed = nullptr;
    g_overUi = false;
}

} // namespace engine
