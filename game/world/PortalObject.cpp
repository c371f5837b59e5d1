/*
 * Opens and closes a gate, captions it and announces it to the pointer system. The box collider's
 * trigger flag is the open state itself; no separate flag is kept.
 */
#include "game/world/PortalObject.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "game/widgets/Pointer.h"
#include "game/widgets/PointerSystem.h"

namespace game {

TW_REGISTER_COMPONENT(PortalObject)

void PortalObject::Reflect(engine::Fields& f)
{
    f("_text", _text);
    f("_fx", _fx);
    f("_portalSprite", _portalSprite);
}

void PortalObject::Methods(engine::MethodTable& m)
{
    m("SetActivePortal", &PortalObject::SetActivePortal);
    m("SetText", &PortalObject::SetText);
    m("AddPointer", &PortalObject::AddPointer);
}

// Must run before SetActivePortal, which leaves the box alone while this reference is empty.
void PortalObject::Awake() { _boxCollider = GetComponent<engine::BoxCollider>(); }

void PortalObject::SetActivePortal(bool active)
{
    if (_fx) _fx->SetActive(active);
    if (_boxCollider) _boxCollider->SetTrigger(active);
}

// Without a box collider the portal counts as closed, even if its effect is showing.
bool PortalObject::IsOpen() const { return _boxCollider && _boxCollider->IsTrigger(); }

void PortalObject::SetText(const std::string& text)
{
    if (!_text) return;
    _text->GetGameObject().SetActive(true);
    _text->SetText(text);
}

std::string PortalObject::Caption() const
{
    // A hidden label reads as empty, whatever text it holds.
    return _text && _text->GetGameObject().ActiveSelf() ? _text->Value : std::string();
}

void PortalObject::AddPointer()
{
    auto* pointer = GetComponent<Pointer>();
    if (pointer && PointerSystem::instance) PointerSystem::instance->Add(pointer, _portalSprite, true);
}

} // namespace game
