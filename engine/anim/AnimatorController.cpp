/*
 * Holds the parameters, states and transitions that an Animator plays, and checks them on loading.
 * OnLoaded turns the names in transitions and conditions into indices, so Animator can compare and
 * index numbers each frame. Those indices hold only while States and Parameters keep their order.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/reflect/LoadError.h"

namespace engine {

TW_REGISTER_ASSET(AnimatorController)

void AnimatorController::Reflect(Fields& f)
{
    f("parameters", Parameters);
    f("states", States);
    f("defaultState", DefaultState);
    f("transitions", Transitions);
}

// Names are not checked for duplicates; the first match wins.
int AnimatorController::FindState(const std::string& name) const
{
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const
{
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::OnLoaded()
{
    if (!DefaultState.empty() && FindState(DefaultState) < 0)
        throw LoadError(Path(), "/fields/defaultState", "no state named \"" + DefaultState + "\"");
    for (size_t i = 0; i < Transitions.size(); ++i) {
        Transition& t = Transitions[i];
        const std::string place = "/fields/transitions/" + std::to_string(i);
        if (t.From != "Any" && FindState(t.From) < 0) throw LoadError(Path(), place + "/from", "no state named \"" + t.From + "\"");
        if (FindState(t.To) < 0) throw LoadError(Path(), place + "/to", "no state named \"" + t.To + "\"");
        // The index -1 marks a transition open to every state. "Any" is tested first, so a state
        // of that name cannot be singled out as a source.
        t.FromIndex = t.From == "Any" ? -1 : FindState(t.From);
        t.ToIndex = FindState(t.To);
        for (size_t c = 0; c < t.Conditions.size(); ++c) {
            t.Conditions[c].ParameterIndex = FindParameter(t.Conditions[c].Parameter);
            if (t.Conditions[c].ParameterIndex < 0)
                throw LoadError(Path(), place + "/conditions/" + std::to_string(c) + "/parameter",
                                "no parameter named \"" + t.Conditions[c].Parameter + "\"");
        }
        // With neither, nothing would hold the transition back, and Animator would take it at the
        // first chance.
        if (t.Conditions.empty() && t.ExitTime <= 0.0f)
            throw LoadError(Path(), place, "a transition needs conditions or an exit time");
    }
}

} // namespace engine
