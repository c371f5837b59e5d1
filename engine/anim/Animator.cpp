/*
 * Runs a state machine over animation clips. Setters store every kind of parameter as a float
 * through Slot, and getters take it back through Read. Each Update first looks for a transition
 * whose exit time and conditions allow it; if one is taken, Enter switches state and the frame
 * ends there. Otherwise the state's time advances, the events passed on the way are fired, and the
 * clip is sampled onto the transforms that Enter resolved.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

TW_REGISTER_COMPONENT(Animator)

void Animator::Reflect(Fields& f)
{
    f("controller", Controller);
    f("speed", Speed);
}

void Animator::Awake()
{
    if (!Controller) return;
    _values.clear();
    for (const auto& p : Controller->Parameters) {
        // A value set before the animator woke up is kept.
        const auto it = _others.find(p.Name);
        // A trigger starts unset whatever its Default says. A value moved over from _others is
        // erased there, so each listed parameter lives in one place.
        _values.push_back(it != _others.end() ? it->second : (p.Type == ParameterType::Trigger ? 0.0f : p.Default));
        if (it != _others.end()) _others.erase(it);
    }
    // A state already entered through Play before waking is kept instead of the default.
    if (_state < 0 && !Controller->DefaultState.empty()) Enter(Controller->FindState(Controller->DefaultState));
}

float* Animator::Slot(std::string_view name)
{
    // The sizes differ until Awake has filled _values for a controller with parameters; until then
    // values go to _others, where Awake picks them up.
    if (Controller && _values.size() == Controller->Parameters.size()) {
        const int index = Controller->FindParameter(name);
        if (index >= 0) return &_values[static_cast<size_t>(index)];
    }
    const auto it = _others.find(name);
    if (it != _others.end()) return &it->second;
    return &_others.emplace(std::string(name), 0.0f).first->second;
}

float Animator::Read(std::string_view name) const
{
    if (Controller && _values.size() == Controller->Parameters.size()) {
        const int index = Controller->FindParameter(name);
        if (index >= 0) return _values[static_cast<size_t>(index)];
    }
    const auto it = _others.find(name);
    return it == _others.end() ? 0.0f : it->second;
}

void Animator::SetTrigger(std::string_view name) { *Slot(name) = 1.0f; }
void Animator::ResetTrigger(std::string_view name) { *Slot(name) = 0.0f; }
void Animator::SetBool(std::string_view name, bool value) { *Slot(name) = value ? 1.0f : 0.0f; }
void Animator::SetFloat(std::string_view name, float value) { *Slot(name) = value; }
// Held as a float, so whole numbers are exact only up to 16,777,216 in size.
void Animator::SetInteger(std::string_view name, int32_t value) { *Slot(name) = static_cast<float>(value); }
bool Animator::GetTrigger(std::string_view name) const { return Read(name) != 0.0f; }
bool Animator::GetBool(std::string_view name) const { return Read(name) != 0.0f; }
float Animator::GetFloat(std::string_view name) const { return Read(name); }
// The cast drops the fraction: a parameter set to 2.7 reads as 2.
int32_t Animator::GetInteger(std::string_view name) const { return static_cast<int32_t>(Read(name)); }

std::string Animator::CurrentState() const
{
    if (!Controller || _state < 0) return {};
    return Controller->States[static_cast<size_t>(_state)].Name;
}

void Animator::Play(std::string_view state)
{
    if (!Controller) return;
    const int index = Controller->FindState(std::string(state));
    if (index >= 0) Enter(index);
}

void Animator::Enter(int state)
{
    _state = state;
    _stateTime = 0.0f;
    _targets.clear();
    if (state < 0) return;
    const auto& clip = Controller->States[static_cast<size_t>(state)].Clip;
    // Paths are looked up only here, so a child added later stays unanimated until the state is
    // entered again.
    if (clip) clip->ResolveTargets(GetTransform(), _targets);
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const
{
    for (const auto& c : t.Conditions) {
        // Indexing needs _values to match the controller's parameters, which Update checks first.
        // With no conditions the loop is skipped and the exit time alone decides.
        const float v = _values[static_cast<size_t>(c.ParameterIndex)];
        bool ok = false;
        switch (c.Mode) {
        case ConditionMode::If: ok = v != 0.0f; break;
        case ConditionMode::IfNot: ok = v == 0.0f; break;
        case ConditionMode::Greater: ok = v > c.Threshold; break;
        case ConditionMode::Less: ok = v < c.Threshold; break;
        case ConditionMode::Equals: ok = v == c.Threshold; break;
        case ConditionMode::NotEqual: ok = v != c.Threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorController::Transition& t)
{
    for (const auto& c : t.Conditions) {
        // Runs only once the whole transition holds, so one that fails leaves its triggers set.
        // Bools and numbers keep their values.
        if (Controller->Parameters[static_cast<size_t>(c.ParameterIndex)].Type == ParameterType::Trigger)
            _values[static_cast<size_t>(c.ParameterIndex)] = 0.0f;
    }
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to)
{
    for (const auto& e : clip.Events) {
        // The window includes its start and excludes its end, so an event on the border of two
        // frames fires in the second one only.
        if (e.Time < from || e.Time >= to) continue;
        // The method of that name on any component of this object.
        for (size_t i = 0; i < GetGameObject().Components().size(); ++i) {
            // Fetched anew by index on each turn, since a called method may change the component
            // list and a held iterator could break.
            Component& c = *GetGameObject().Components()[i];
            if (const MethodTable::Method* m = c.ComponentType().Methods.Find(e.Function); m && m->Arg == EventArg::Kind::None) {
                m->Call(c, EventArg{});
            }
        }
    }
}

void Animator::Update()
{
    if (!Controller || _state < 0 || _values.size() != Controller->Parameters.size()) return;
    const auto& state = Controller->States[static_cast<size_t>(_state)];
    const float length = state.Clip ? state.Clip->Length : 1.0f;
    // Transitions: any-state ones first, then those of the current state; the first that
    // holds is taken.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : Controller->Transitions) {
            if (t.FromIndex != (pass == 0 ? -1 : _state)) continue;
            // A transition from any state never re-enters the state it leads to.
            if (pass == 0 && t.ToIndex == _state) continue;
            // Exit time counts clip lengths, not seconds: 1.5 on a clip of 2 seconds waits for 3
            // seconds in the state. Looping does not reset _stateTime, so values above 1 work.
            if (t.ExitTime > 0.0f && _stateTime / length < t.ExitTime) continue;
            if (!ConditionsHold(t)) continue;
            ConsumeTriggers(t);
            Enter(t.ToIndex);
            return;
        }
    }
    if (!state.Clip) return;
    const AnimationClip& clip = *state.Clip;
    const float before = _stateTime;
    _stateTime += Time::DeltaTime() * Speed * state.Speed;
    if (clip.Loop) {
        // With length 1, before 0.9 and a step of 0.3, to is 1.2: events in 0.9 to 1.2 fire, then
        // those in 0 to 0.2, and the pose is taken at 0.2.
        const float from = std::fmod(before, length), to = from + (_stateTime - before);
        FireEvents(clip, from, to);
        if (to >= length) FireEvents(clip, 0.0f, to - length);
        clip.Sample(std::fmod(_stateTime, length), _targets);
    } else {
        // The end is excluded, so the small addition lets an event at exactly 1 fire in a clip of
        // length 1. Later frames start beyond the window and fire nothing.
        FireEvents(clip, before, _stateTime > length ? length + 1e-6f : _stateTime);
        clip.Sample(std::min(_stateTime, length), _targets);
    }
}

} // namespace engine
