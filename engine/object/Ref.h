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
    // The empty handle, as a default-made one.
    Ref(std::nullptr_t) {}
    // A handle to a living `target` (nullptr gives the empty handle).
    Ref(T* target) { Attach(target ? static_cast<const Object*>(target)->Life() : nullptr); }
    // From a handle to a derived type; a destroyed target gives the empty handle.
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
    // Points the handle at a living `target`, or empties it for nullptr.
    Ref& operator=(T* target) { return *this = Ref(target); }
    // Empties the handle.
    Ref& operator=(std::nullptr_t)
    {
        Detach();
        return *this;
    }

    // The target, or nullptr when empty or the target was destroyed.
    T* Get() const
    {
        if (!_life || !_life->Target) return nullptr;
        return static_cast<T*>(_life->Target);
    }
    // The target; check the handle first, a destroyed target gives nullptr.
    T* operator->() const { return Get(); }
    // The target; undefined for an empty handle or a destroyed target.
    T& operator*() const { return *Get(); }
    // True while the target exists: "if it still exists".
    explicit operator bool() const { return Get() != nullptr; }

    // Handles compare by identity of their target block, so two handles to one destroyed object
    // are still equal to each other but not to an empty handle.
    bool operator==(const Ref& o) const { return _life == o._life; }
    // Identity, as operator== above.
    bool operator!=(const Ref& o) const { return _life != o._life; }
    // Compares the living target: a destroyed target equals nullptr.
    bool operator==(const T* p) const { return Get() == p; }
    // The opposite of operator== with a pointer.
    bool operator!=(const T* p) const { return Get() != p; }

    // The shared block, nullptr for the empty handle; identifies the target also after death.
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
