#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Joystick.h"
#include "engine/scene/Component.h"

namespace game {

// The one reader of the on-screen joystick: the deflection as a world direction and its
// length, and the press and release of the stick.
class InputSystem final : public engine::Component {
    TW_COMPONENT(InputSystem)

public:
    static inline engine::Ref<InputSystem> instance;

    engine::CallbackList<> OnPointerDown;
    engine::CallbackList<> OnPointerUp;

    // firstAxis * h + secondAxis * v, not normalised.
    engine::Vec3 GetDirection(const engine::Vec3& firstAxis, const engine::Vec3& secondAxis) const;
    // axis * the stick's angle in degrees: 0 up, 90 right, -90 left, 180 down.
    engine::Vec3 GetRotation(const engine::Vec3& axis) const;
    float DirectionSqrMagnitude() const;
    float DirectionMagnitude() const;
    void PointerDown();
    void PointerUp();
    static bool GetPointerDrag() { return onDrag; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    static void Methods(engine::MethodTable& m);

private:
    float Horizontal() const { return joystick ? joystick->Horizontal() : 0.0f; }
    float Vertical() const { return joystick ? joystick->Vertical() : 0.0f; }

    engine::Ref<engine::Joystick> joystick;
    static inline bool onDrag = false;
};

} // namespace game
