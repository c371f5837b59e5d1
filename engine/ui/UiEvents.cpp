/*
 * Turns pointer presses and releases into button and toggle clicks and joystick drags. Process
 * handles the pointers first and refreshes the joysticks after, so a drag begun or ended this
 * frame already shows in their values. On a press, HandlerAt finds the topmost object hit and the
 * component that answers for it; g_pressed remembers that component per pointer until the release,
 * and a click needs the release to land on the same one.
 */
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

// What each pointer pressed.
Ref<Component> g_pressed[Input::MAX_POINTERS];
bool g_overUi = false;

// One finger steers a joystick: a second one pressing on it gets nothing.
bool HeldByAnother(const Component* handler, int pointer)
{
    for (int i = 0; i < Input::MAX_POINTERS; ++i)
        if (i != pointer && g_pressed[i].Get() == handler) return true;
    return false;
}

// Buttons and toggles are drawn pushed in while a pointer holds them.
void SetHeld(Component* control, bool held)
{
    if (auto* button = dynamic_cast<Button*>(control)) button->SetHeld(held);
    else if (auto* toggle = dynamic_cast<Toggle*>(control)) toggle->SetHeld(held);
}

void ProcessPointer(int pointer)
{
    Ref<Component>& pressed = g_pressed[pointer];
    const Vec2 p = Input::PointerPosition(pointer);
    if (Input::PointerPressed(pointer)) {
        Component* handler = UiEvents::HandlerAt(p);
        // The second finger's slot stays empty, so its moves and its release leave the first
        // finger's drag alone.
        if (handler && dynamic_cast<Joystick*>(handler) && HeldByAnother(handler, pointer)) handler = nullptr;
        pressed = handler;
        SetHeld(handler, true);
        if (auto* joystick = dynamic_cast<Joystick*>(pressed.Get())) joystick->BeginDrag(p);
    } else if (Input::PointerHeld(pointer)) {
        if (auto* joystick = dynamic_cast<Joystick*>(pressed.Get())) joystick->Drag(p);
    }
    // Not an else: a press and a release reported in the same frame both take effect, so a quick
    // tap still clicks.
    if (Input::PointerReleased(pointer)) {
        Component* released = pressed.Get();
        pressed = nullptr;
        // With two fingers on one button, lifting the first leaves it pushed in until the second
        // lifts too.
        if (!HeldByAnother(released, pointer)) SetHeld(released, false);
        if (auto* joystick = dynamic_cast<Joystick*>(released)) {
            joystick->EndDrag();
        } else if (released && UiEvents::HandlerAt(p) == released) {
            if (auto* button = dynamic_cast<Button*>(released)) {
                // Reported ahead of the click, and also for a control that is not interactable,
                // whose Click then does nothing.
                UiEvents::OnTap.Invoke(*button, button->Interactable);
                button->Click();
            } else if (auto* toggle = dynamic_cast<Toggle*>(released)) {
                UiEvents::OnTap.Invoke(*toggle, toggle->Interactable);
                toggle->Click();
            }
        }
    }
}

// Climbs from the hit object to the nearest enabled button, toggle or joystick, so a press on a
// picture inside a button reaches the button. A canvas object's own controls are still tried
// before the climb stops there.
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
    // These cover what lies beneath even when disabled; HandlerOf then passes over them and looks
    // further up.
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
    // Stable, so canvases of equal order keep the order they were found in. With orders 0 and 5
    // both hit, the one at 5 comes last and wins.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    GameObject* top = nullptr;
    for (Canvas* canvas : canvases) {
        GameObject* hit = nullptr;
        FindTop(canvas->GetGameObject(), canvas->GetGameObject(), screen, hit);
        if (hit) top = hit;
    }
    // Rewritten by lookups for releases as well as presses, so PointerOverUi answers for the
    // latest one.
    g_overUi = top != nullptr;
    return top ? HandlerOf(*top) : nullptr;
}

void UiEvents::Process()
{
    for (int pointer = 0; pointer < Input::MAX_POINTERS; ++pointer) ProcessPointer(pointer);
    // A copy: a joystick's press may switch objects, and with them joysticks, on and off.
    static std::vector<Ref<Joystick>> joysticks;
    joysticks.assign(Joystick::Active().begin(), Joystick::Active().end());
    for (const Ref<Joystick>& ref : joysticks) {
        // Checked again for each, since an earlier joystick's handlers may have switched this one
        // off or destroyed it.
        if (Joystick* j = ref.Get(); j && j->IsActiveAndEnabled()) j->Refresh();
    }
    joysticks.clear();
}

bool UiEvents::PointerOverUi() { return g_overUi; }

void UiEvents::Reset()
{
    // Lets held buttons and toggles go without a click.
    for (Ref<Component>& pressed : g_pressed) {
        SetHeld(pressed.Get(), false);
        pressed = nullptr;
    }
    g_overUi = false;
}

} // namespace engine
