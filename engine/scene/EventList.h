#pragma once

#include "engine/core/CallbackList.h"
#include "engine/object/Ref.h"
#include "engine/reflect/MethodTable.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// One authored call of an event list: a method of a component on a scene object.
struct EventCall {
    // The object whose component is called; a call with a destroyed or empty target is skipped.
    Ref<GameObject> Target;
    // The registered type name of the component called on the target, e.g. "StageManager".
    std::string Component;
    // The name in that type's MethodTable.
    std::string Method;
    // The authored argument; a dynamic call passes the caller's value instead when it is of
    // the method's kind.
    EventArg Arg;
    // No argument was authored: the list's caller passes one (a toggle passes its new state).
    bool Dynamic = false;
};

// An authored event list (a button's click, a zone's OnActivated): the calls set in the
// scene, followed by listeners that code adds at run time.
class EventList {
public:
    // The authored calls, run in order by Invoke.
    std::vector<EventCall> Calls;

    // A listener for the lifetime of the list (there is no removal); runs after the authored calls.
    void AddListener(std::function<void()> listener) { _runtime.Add(std::move(listener)); }
    // Runs the authored calls in order, then the added listeners (see CallbackList for what a
    // listener may do to the list). A call whose target object is gone, or no longer carries
    // the component, is skipped.
    void Invoke() const;
    // The same, giving `value` to calls that take their argument from the caller.
    void Invoke(const EventArg& value) const;
    // The listeners added in code; the authored calls are not counted.
    size_t ListenerCount() const { return _runtime.Count(); }

private:
    CallbackList<> _runtime;
};

} // namespace engine
