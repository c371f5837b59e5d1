#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a routine can wait for.
// The next frame's routine pass.
struct NextFrame {};
// Seconds of scaled game time (at least one frame, also for 0 or less).
struct Seconds {
    float Value;
};
// The first frame from the next on in which the predicate is true; it is asked once per
// frame, in the routine pass. A predicate that throws ends the routine as its body would.
struct WaitUntil {
    std::function<bool()> Predicate;
};

class RoutineScheduler;

// A routine: a C++20 coroutine run by its owner's scene, one step per frame after the frame's
// updates. Write routines as member or free functions that take their parameters by value;
// never as a capturing lambda (its captures die before it resumes).
//
//   Routine Fade(float speed) { while (...) { ...; co_await NextFrame{}; } }
//
// A routine can also `co_await` another routine, which runs to its end first; an error it
// throws comes out of that co_await. An error thrown from a routine's body ends that
// routine only and reaches whoever ran the step: StartRoutine for the first step, the
// frame's Tick (after every other routine of that pass has had its step) for later ones.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        int Kind;
        float Seconds;
        std::function<bool()> Predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume();
        ~ChildAwaiter()
        {
            if (Child) Child.destroy();
        }
    };

    struct promise_type {
        std::coroutine_handle<> Continuation;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) { return {0, 0.0f, {}}; }
        WaitAwaiter await_transform(engine::Seconds s) { return {1, s.Value, {}}; }
        WaitAwaiter await_transform(WaitUntil w) { return {2, 0.0f, std::move(w.Predicate)}; }
        ChildAwaiter await_transform(Routine&& child) { return {child.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Identifies a started routine; stopping an ended routine through it does nothing.
struct RoutineHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
