#include "engine/ui/Joystick.h"

#include "engine/reflect/Fields.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

TW_REGISTER_COMPONENT(Joystick)

void Joystick::Reflect(Fields& f)
{
    f("handleRange", HandleRange).Above(0);
    f("deadZone", DeadZone).Range(0, 1);
    f("floating", Floating);
    f("background", Background);
    f("handle", Handle);
    f("onPress", OnPress);
    f("onRelease", OnRelease);
}

Joystick::~Joystick()
{
    // Also when its object is deleted without being switched off (a scene torn down whole).
    std::erase(_active, this);
}

void Joystick::OnEnable()
{
    _active.emplace_back(this);
    if (Background) _restPosition = Background->AnchoredPosition();
}

void Joystick::OnDisable()
{
    std::erase(_active, this);
    if (_dragging) EndDrag();
    if (_held) {
        _held = false;
        _value = {};
        OnRelease.Invoke();
    }
}

void Joystick::BeginDrag(const Vec2& screen)
{
    _dragging = true;
    _origin = screen;
    _dragValue = {};
    if (Floating && Background) {
        // Move the stick's base under the press (the base is a direct child of the canvas
        // or of this object, so a world placement in screen pixels is right).
        Background->GetTransform().SetPosition({screen.x, screen.y, Background->GetTransform().Position().z});
    } else if (Background) {
        const Vec3 centre = Background->GetTransform().Position();
        _origin = {centre.x, centre.y};
        Drag(screen);
    }
}

void Joystick::Drag(const Vec2& screen)
{
    if (!_dragging) return;
    const float scale = std::max(GetTransform().LossyScale().x, 1e-6f);
    const Vec2 delta = (screen - _origin) * (1.0f / (HandleRange * scale));
    const float length = delta.Magnitude();
    _dragValue = length > 1.0f ? delta * (1.0f / length) : delta;
    if (_dragValue.Magnitude() < DeadZone) _dragValue = {};
}

void Joystick::EndDrag()
{
    _dragging = false;
    _dragValue = {};
    if (Floating && Background) Background->SetAnchoredPosition(_restPosition);
}

void Joystick::Refresh()
{
    Vec2 value;
    bool held = false;
    if (_dragging) {
        value = _dragValue;
        held = true;
    } else if (const auto scripted = Input::ScriptedJoystick()) {
        value = *scripted;
        held = scripted->x != 0.0f || scripted->y != 0.0f;
    } else {
        const Vec2 keys = Input::KeyboardAxes();
        const Vec2 pad = Input::GamepadAxes();
        // Diagonal keys give a unit push, as a stick at its rim does.
        const float keyLength = keys.Magnitude();
        value = keyLength > 0.0f ? keys * (1.0f / keyLength) : pad;
        if (value.Magnitude() < DeadZone) value = {};
        held = value.x != 0.0f || value.y != 0.0f;
    }
    value = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
    _value = value;
    ShowHandle();
    if (held && !_held) {
        _held = true;
        OnPress.Invoke();
    } else if (!held && _held) {
        _held = false;
        OnRelease.Invoke();
    }
}

void Joystick::ShowHandle()
{
    if (!Handle) return;
    Handle->SetAnchoredPosition({_value.x * HandleRange, _value.y * HandleRange});
}

} // namespace engine
