#pragma once

#include "engine/object/Ref.h"

#include <utility>

namespace game {

// A listener for a callback list, a delay or a movement task that may outlive its owner:
// it calls `method` of `owner` with the listener's arguments while the owner exists, and does
// nothing once the owner has been destroyed. The one way a component hands itself to a
// callback; a callback may destroy the owner, so nothing of it is kept but a Ref.
template <class T, class R, class... Params>
auto WhileAlive(T& owner, R (T::*method)(Params...))
{
    return [self = engine::Ref<T>(&owner), method](auto&&... args) {
        if (T* alive = self.Get()) (alive->*method)(std::forward<decltype(args)>(args)...);
    };
}

// The same for a call that needs more than a method: `call(owner, arguments...)`.
template <class T, class Call>
auto WhileAlive(T& owner, Call call)
{
    return [self = engine::Ref<T>(&owner), call = std::move(call)](auto&&... args) {
        if (T* alive = self.Get()) call(*alive, std::forward<decltype(args)>(args)...);
    };
}

} // namespace game
