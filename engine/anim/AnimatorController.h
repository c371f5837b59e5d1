#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ParameterType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class ConditionMode : int32_t { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

// The parameter types by name, as controller files write them.
inline const EnumTable& ReflectEnum(ParameterType*)
{
    static const EnumTable table{{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
    return table;
}
// The condition modes by name, as controller files write them.
inline const EnumTable& ReflectEnum(ConditionMode*)
{
    static const EnumTable table{{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
    return table;
}

// The states of an animator, the clips they play and the transitions between them on
// parameter conditions (from one state, or from any state).
class AnimatorController final : public Asset {
    TW_ASSET(AnimatorController)

public:
    struct Parameter {
        // How Animator::Set* and conditions name it.
        std::string Name;
        // A trigger starts unset whatever its Default.
        ParameterType Type = ParameterType::Float;
        // The value before anything sets it (bools: 0 or 1).
        float Default = 0.0f;
        // The parameter's fields, for the controller file.
        void Reflect(Fields& f)
        {
            f("name", Name);
            f("type", Type);
            f("default", Default);
        }
    };
    using State = NamedClip;
    struct Condition {
        // The parameter's name.
        std::string Parameter;
        // If and IfNot test for non-zero (a set bool or trigger); the others compare with Threshold.
        ConditionMode Mode = ConditionMode::If;
        // What Greater, Less, Equals and NotEqual compare the value with.
        float Threshold = 0.0f;
        int ParameterIndex = -1; // worked out when the controller loads
        // The condition's fields, for the controller file.
        void Reflect(Fields& f)
        {
            f("parameter", Parameter);
            f("mode", Mode);
            f("threshold", Threshold);
        }
    };
    struct Transition {
        std::string From; // a state name, or "Any"
        // The state it enters.
        std::string To;
        // All must hold; none: only ExitTime decides.
        std::vector<Condition> Conditions;
        float ExitTime = 0.0f; // normalised clip time the transition waits for; 0: none
        int FromIndex = -1;    // state indices, worked out when the controller loads; -1: any
        // The index of To in States.
        int ToIndex = -1;
        // The transition's fields, for the controller file.
        void Reflect(Fields& f)
        {
            f("from", From);
            f("to", To);
            f("conditions", Conditions);
            f("exitTime", ExitTime).Min(0);
        }
    };

    // The declared parameters, in order.
    std::vector<Parameter> Parameters;
    // The states with their clips; the index is what FindState gives.
    std::vector<State> States;
    // Entered when the animator wakes; a LoadError when no state has that name.
    std::string DefaultState;
    // Tried each Update, those from any state first, then the current state's, each group in
    // order; the first whose exit time has come and whose conditions hold is taken.
    std::vector<Transition> Transitions;

    // The index in States, or -1.
    int FindState(const std::string& name) const;
    // The index in Parameters, or -1.
    int FindParameter(std::string_view name) const;
    void Reflect(Fields& f) override;
    void OnLoaded() override;
};

} // namespace engine
