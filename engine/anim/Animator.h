#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Plays an animator controller on its object: parameters (float, int, bool, trigger), the
// current state's clip advancing at Speed, transitions when their conditions hold (a trigger
// is used up by the transition that takes it), and clip events that call the method of that
// name on a component of this object. Parameters the controller does not list are still
// kept, so code may set them freely. The clip's targets are found by path when a state is
// entered and held by handle: a target destroyed meanwhile is skipped, the rest play on.
// Events run inside Update and may change anything, the animator's own object included.
class Animator final : public Component {
    TW_COMPONENT(Animator)

public:
    // The states and parameters it plays; none: it does nothing. Read when the animator wakes.
    std::shared_ptr<AnimatorController> Controller;
    // Playback speed of every state's clip, times the state's own speed; 0 holds the pose.
    float Speed = 1.0f;

    // A trigger stays set until a transition that needs it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    // Clears the trigger without taking a transition.
    void ResetTrigger(std::string_view name);
    // Whether the trigger is set; false for a name never set.
    bool GetTrigger(std::string_view name) const;
    // Parameters are kept as floats: a bool as 0 or 1, an int converted.
    void SetBool(std::string_view name, bool value);
    // False for a name never set and not in the controller.
    bool GetBool(std::string_view name) const;
    // Takes effect at the next Update's transitions.
    void SetFloat(std::string_view name, float value);
    // The controller's default for a name never set; 0 for an unknown one.
    float GetFloat(std::string_view name) const;
    // Stored as a float: exact up to 2^24.
    void SetInteger(std::string_view name, int32_t value);
    // 0 for an unknown name.
    int32_t GetInteger(std::string_view name) const;

    // The current state's name; empty without a controller.
    std::string CurrentState() const;
    // Seconds of clip time since the current state was entered (grows past the clip's end).
    float StateTime() const { return _stateTime; }
    // Enters the named state now, from its clip's start; unknown names are ignored.
    void Play(std::string_view state);

    void Reflect(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    void Enter(int state);
    void FireEvents(const AnimationClip& clip, float from, float to);

    float* Slot(std::string_view name);
    float Read(std::string_view name) const;

    std::vector<float> _values;                        // the controller's parameters, in its order
    std::map<std::string, float, std::less<>> _others; // names the controller does not list
    int _state = -1;
    float _stateTime = 0.0f;
    std::vector<Ref<Transform>> _targets; // per binding of the current state's clip
};

} // namespace engine
