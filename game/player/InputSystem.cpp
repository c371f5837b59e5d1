/*
 * Turns the joystick's two axes into directions, angles and lengths, and passes press and release
 * on to listeners. PointerDown and PointerUp also keep the static flag that GetPointerDrag reads.
 * Without a joystick both axes read 0.
 */
#include "game/player/InputSystem.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"

#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(InputSystem)

void InputSystem::Reflect(engine::Fields& f) { f("joystick", joystick); }

void InputSystem::Methods(engine::MethodTable& m)
{
    m("PointerDown", &InputSystem::PointerDown);
    m("PointerUp", &InputSystem::PointerUp);
}

void InputSystem::Awake()
{
    engine::ClaimInstance(instance, *this);
}

engine::Vec3 InputSystem::GetDirection(const engine::Vec3& firstAxis, const engine::Vec3& secondAxis) const
{
    return firstAxis * Horizontal() + secondAxis * Vertical();
}

engine::Vec3 InputSystem::GetRotation(const engine::Vec3& axis) const
{
    // The horizontal axis goes first, so the angle is counted from up: h = 1, v = 0 gives 1.5708
    // radians, times 57.29578 is 90 degrees.
    return axis * (std::atan2(Horizontal(), Vertical()) * 57.29578f);
}

float InputSystem::DirectionSqrMagnitude() const
{
    const float h = Horizontal(), v = Vertical();
    return h * h + v * v;
}

float InputSystem::DirectionMagnitude() const { return std::sqrt(DirectionSqrMagnitude()); }

void InputSystem::PointerDown()
{
    // Listeners run while the flag still has its old value.
    OnPointerDown.Invoke();
    onDrag = true;
}

void InputSystem::PointerUp()
{
    OnPointerUp.Invoke();
    onDrag = false;
}

} // namespace game
