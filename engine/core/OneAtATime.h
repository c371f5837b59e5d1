#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The base of a class the game has one object of at a time: the runtime, and the scene
// manager and physics world it makes, which code on floors below the runtime reaches without
// it (a camera finding the active scene, a collider its world). The object is reachable while
// it lives; a second one meanwhile is a programming error, so a test's second runtime always
// gets fresh services and never a stale one. `T` names itself for the errors:
//   static constexpr const char* SERVICE_NAME = "scene manager";
template <class T>
class OneAtATime {
public:
    OneAtATime(const OneAtATime&) = delete;
    OneAtATime& operator=(const OneAtATime&) = delete;

    // The live object; std::logic_error when there is none.
    static T& Instance()
    {
        if (!_live) throw std::logic_error(std::string("no ") + T::SERVICE_NAME);
        return *Current();
    }
    // The live object, or null (for code that does without one).
    static T* Current() { return static_cast<T*>(_live); }

protected:
    OneAtATime()
    {
        if (_live) throw std::logic_error(std::string("only one ") + T::SERVICE_NAME + " at a time");
        _live = this; // a T only once its own constructor runs: cast when asked for
    }
    ~OneAtATime() { _live = nullptr; }

private:
    static inline OneAtATime* _live = nullptr;
};

} // namespace engine
