#pragma once

#include "engine/reflect/TypeInfo.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// A component as a T (a component class or an interface one implements), or null: what
// dynamic_cast<T*> gives, without its cost on every call. The answer for each registered
// component class is found once by dynamic_cast and kept, with the pointer adjustment it
// needs, in a table by the class's registration index. A component of a subclass that did
// not register its own type cannot be told by its type information and goes the slow way.
template <class T, class C>
T* ComponentCast(C* component)
{
    static_assert(std::is_polymorphic_v<C>);
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<C>>) {
        return component;
    } else {
        if (!component) return nullptr;
        const TypeInfo& type = component->ComponentType();
        if (type.Class != &typeid(*component)) return dynamic_cast<T*>(component);
        constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MAX, NOT_ONE = PTRDIFF_MIN;
        // Main thread only, as the scene is.
        static std::vector<std::ptrdiff_t> offsets;
        if (type.Index >= offsets.size()) offsets.resize(type.Index + 1, UNKNOWN);
        std::ptrdiff_t& offset = offsets[type.Index];
        using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
        if (offset == UNKNOWN) {
            T* cast = dynamic_cast<T*>(component);
            offset = cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(component) : NOT_ONE;
        }
        if (offset == NOT_ONE) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + offset);
    }
}

} // namespace engine
