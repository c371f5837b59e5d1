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
    // Which of the fields below holds the value; the others keep their defaults.
    Kind Type = Kind::None;
    // The value for Kind::Bool.
    bool Bool = false;
    // The value for Kind::Int.
    int32_t Int = 0;
    // The value for Kind::Float.
    float Float = 0.0f;
    // The value for Kind::String.
    std::string String;
};

// "none", "bool", "int", "float" or "string", as authored files and load errors name them.
const char* EventArgKindName(EventArg::Kind kind);

// The methods of a component type that authored event lists may call, by name.
//
//   static void Methods(MethodTable& m) { m("StartStage", &StageManager::StartStage); }
class MethodTable {
public:
    struct Method {
        // The argument the method takes; the call passes the matching field of EventArg.
        EventArg::Kind Arg = EventArg::Kind::None;
        // Calls the method on a component, which must be of the table's type.
        std::function<void(Component&, const EventArg&)> Call;
    };

    // Adds a method by name, its argument kind told by its signature: none, bool, int32_t,
    // float or const std::string&. A second method of the same name replaces the first.
    template <class C>
    void operator()(const char* name, void (C::*fn)())
    {
        // The cast is unchecked: the component passed in must be a C, which is why
        // EventList::Invoke tests IsInstance before the call.
        Add(name, EventArg::Kind::None, [fn](Component& c, const EventArg&) { (static_cast<C&>(c).*fn)(); });
    }
    // A method taking a bool.
    template <class C>
    void operator()(const char* name, void (C::*fn)(bool))
    {
        Add(name, EventArg::Kind::Bool, [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.Bool); });
    }
    // A method taking an int32_t.
    template <class C>
    void operator()(const char* name, void (C::*fn)(int32_t))
    {
        Add(name, EventArg::Kind::Int, [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.Int); });
    }
    // A method taking a float.
    template <class C>
    void operator()(const char* name, void (C::*fn)(float))
    {
        Add(name, EventArg::Kind::Float, [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.Float); });
    }
    // A method taking a string.
    template <class C>
    void operator()(const char* name, void (C::*fn)(const std::string&))
    {
        Add(name, EventArg::Kind::String,
            [fn](Component& c, const EventArg& a) { (static_cast<C&>(c).*fn)(a.String); });
    }

    // The method of that name, or nullptr.
    const Method* Find(std::string_view name) const;
    // Every method, by name in alphabetical order.
    const std::map<std::string, Method, std::less<>>& All() const { return _methods; }

private:
    void Add(const char* name, EventArg::Kind kind, std::function<void(Component&, const EventArg&)> call);
    // std::less<> lets Find search with a string_view without building a std::string.
    std::map<std::string, Method, std::less<>> _methods;
};

} // namespace engine
