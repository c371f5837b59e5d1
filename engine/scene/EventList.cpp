/*
 * Runs an authored event list by looking up each call's target, component type and method at the
 * moment of the call, then runs the listeners added in code; a failed lookup skips just that call.
 */
#include "engine/scene/EventList.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

void EventList::Invoke() const { Invoke(EventArg{}); }

void EventList::Invoke(const EventArg& value) const
{
    for (size_t i = 0; i < Calls.size(); ++i) {
        const EventCall& call = Calls[i];
        GameObject* target = call.Target.Get();
        if (!target) continue;
        const TypeInfo* type = TypeRegistry::FindComponent(call.Component);
        if (!type) continue;
        const MethodTable::Method* method = type->Methods.Find(call.Method);
        if (!method) continue;
        for (const auto& component : target->Components()) {
            if (type->IsInstance(*component)) {
                // A dynamic call given a value of another kind falls back to its authored
                // argument.
                method->Call(*component, call.Dynamic && value.Type == method->Arg ? value : call.Arg);
                break;
            }
        }
    }
    _runtime.Invoke();
}

} // namespace engine
