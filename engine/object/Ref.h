#pragma once

#include "engine/object/Object.h"

#include <type_traits>

namespace engine {

// A weak handle to a scene object or component. `Get()` gives nullptr once the target has been
// destroyed, so `if (ref)` is how "if it still exists" is written. This is what every
// reference to a scene object that outlives one call holds, in the game and in the engine's
// own registries. Cheap to copy (a count on a small shared block); main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Attach(target ? static_cast<const Object*>(target)->Life() : nullptr); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }
    Ref(const Ref& other) { Attach(other._life); }
    Ref(Ref&& other) noexcept : _life(other._life) { other._life = nullptr; }
    ~Ref() { Detach(); }

    Ref& operator=(const Ref& other)
    {
        if (this != &other) {
            LifeBlock* life = other._life;
            if (life) ++life->Handles;
            Detach();
            _life = life;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            Detach();
            _life = other._life;
            other._life = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t)
    {
        Detach();
        return *this;
    }

    T* Get() const
    {
        if (!_life || !_life->Target) return nullptr;
        return static_cast<T*>(_life->Target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Handles compare by identity of their target block, so two handles to one destroyed object
    // are still equal to each other but not to an empty handle.
    bool operator==(const Ref& o) const { return _life == o._life; }
    bool operator!=(const Ref& o) const { return _life != o._life; }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator!=(const T* p) const { return Get() != p; }

    LifeBlock* Block() const { return _life; }

private:
    void Attach(LifeBlock* life)
    {
        _life = life;
        if (_life) ++_life->Handles;
    }
    void Detach()
    {
        if (_life && --_life->Handles == 0) delete _life;
        _life = nullptr;
    }

    LifeBlock* _life = nullptr;
};

} // namespace engine
