/*
 * Lets authored calls reach component methods by name. The call operators, one per supported
 * signature, wrap a member function pointer in a uniform callable that reads the matching member
 * of EventArg, and store it with the kind it takes. A caller finds the entry, compares kinds and
 * passes the component to run it on.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Component;

// The argument an authored event call passes to its method.
struct EventArg {
    enum class Kind { None, Bool, Int, Float, String };
    Kind Type = Kind::None;
    bool Bool = false;
    int32_t Int = 0;
    float Float = 0.0f;
    std::string String;
};

const char* EventArgKindName(EventArg::Kind kind);

// The methods of a component type that authored event lists may call, by name.
//
//   static void Methods(MethodTable& m) { m("StartStage", &StageManager::StartStage); }
class MethodTable {
public:
    struct Method {
        EventArg::Kind Arg = EventArg::Kind::None;
        std::function<void(Component&, const EventArg&)> Call;
    };

    template <class C>
    void operator()(const char* name, void (C::*fn)())
    {
        // The cast is unchecked: the component passed in must be a C, which is why
        // EventList::Invoke tests IsInstance before the call.
        Add(name, EventArg::Kind::None, [fn](Component& c, const EventArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    void operator()(const char* name, void (C::*fn)(bool))
    {
        Add(name, EventArg::Kind::Bool, [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.Bool); });
    }
    template <class C>
    void operator()(const char* name, void (C::*fn)(int32_t))
    {
        Add(name, EventArg::Kind::Int, [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.Int); });
    }
    template <class C>
    void operator()(const char* name, void (C::*fn)(float))
    {
        Add(name, EventArg::Kind::Float, [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.Float); });
    }
    template <class C>
    void operator()(const char* name, void (C::*fn)(const std::string&))
    {
        Add(name, EventArg::Kind::String,
            [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.String); });
    }

    // Null for an unknown name. Adding other methods later leaves the pointer valid, since map
    // nodes do not move.
    const Method* Find(std::string_view name) const;
    const std::map<std::string, Method, std::less<>>& All() const { return _methods; }

private:
    void Add(const char* name, EventArg::Kind kind, std::function<void(Component&, const EventArg&)> call);
    // std::less<> lets Find search with a string_view without building a std::string.
    std::map<std::string, Method, std::less<>> _methods;
};

} // namespace engine
