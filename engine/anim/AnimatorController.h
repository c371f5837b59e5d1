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

inline const EnumTable& ReflectEnum(ParameterType*)
{
    static const EnumTable table{{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
    return table;
}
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
        std::string Name;
        ParameterType Type = ParameterType::Float;
        float Default = 0.0f;
        void Reflect(Fields& f)
        {
            f("name", Name);
            f("type", Type);
            f("default", Default);
        }
    };
    using State = NamedClip;
    struct Condition {
        std::string Parameter;
        ConditionMode Mode = ConditionMode::If;
        float Threshold = 0.0f;
        int ParameterIndex = -1; // worked out when the controller loads
        void Reflect(Fields& f)
        {
            f("parameter", Parameter);
            f("mode", Mode);
            f("threshold", Threshold);
        }
    };
    struct Transition {
        std::string From; // a state name, or "Any"
        std::string To;
        std::vector<Condition> Conditions;
        float ExitTime = 0.0f; // normalised clip time the transition waits for; 0: none
        int FromIndex = -1;    // state indices, worked out when the controller loads; -1: any
        int ToIndex = -1;
        void Reflect(Fields& f)
        {
            f("from", From);
            f("to", To);
            f("conditions", Conditions);
            f("exitTime", ExitTime).Min(0);
        }
    };

    std::vector<Parameter> Parameters;
    std::vector<State> States;
    std::string DefaultState;
    std::vector<Transition> Transitions;

    int FindState(const std::string& name) const;
    int FindParameter(std::string_view name) const;
    void Reflect(Fields& f) override;
    void OnLoaded() override;
};

} // namespace engine
