/*
 * Stores and finds methods by name, and gives argument kinds a readable name.
 */
#include "engine/reflect/MethodTable.h"

namespace engine {

const char* EventArgKindName(EventArg::Kind kind)
{
    switch (kind) {
    case EventArg::Kind::None: return "none";
    case EventArg::Kind::Bool: return "bool";
    case EventArg::Kind::Int: return "int";
    case EventArg::Kind::Float: return "float";
    case EventArg::Kind::String: return "string";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

const MethodTable::Method* MethodTable::Find(std::string_view name) const
{
    const auto it = _methods.find(name);
    return it == _methods.end() ? nullptr : &it->second;
}

void MethodTable::Add(const char* name, EventArg::Kind kind, std::function<void(Component&, const EventArg&)> call)
{
    // Registering a name again replaces the earlier entry, so two overloads cannot share one name.
    _methods[name] = Method{kind, std::move(call)};
}

} // namespace engine
