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
    // How long to wait, in seconds of scaled game time; 0 or less still waits one frame.
    float Value;
};
// The first frame from the next on in which the predicate is true; it is asked once per
// frame, in the routine pass. A predicate that throws ends the routine as its body would.
struct WaitUntil {
    // Asked once per routine pass from the next frame on; empty counts as true.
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
        // Always suspends: a finished routine hands control back to the one awaiting it, if any.
        bool await_ready() const noexcept { return false; }
        // Resumes the awaiting parent routine, or returns to the scheduler for a top routine.
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        // Never reached: a finished routine is not resumed.
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        // 0 next frame, 1 seconds, 2 predicate; the scheduler's Entry::WaitKind takes it.
        int Kind;
        // The wait in seconds of scaled game time (Kind 1 only), counted from this frame's time.
        float Seconds;
        // The condition of a WaitUntil (Kind 2 only).
        std::function<bool()> Predicate;
        // Always suspends, also for a zero wait: the routine goes on at the next frame at the earliest.
        bool await_ready() const noexcept { return false; }
        // Records the wait on the scheduler entry being stepped; only valid inside a routine step.
        void await_suspend(std::coroutine_handle<> h);
        // Nothing to hand back: the wait is over when the scheduler resumes the routine.
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        // The awaited routine, owned by the awaiter and destroyed with it.
        Handle Child;
        // An empty or already finished child does not suspend the parent.
        bool await_ready() const noexcept { return !Child || Child.done(); }
        // Makes the parent the child's continuation and runs the child's first step at once.
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        // Rethrows an error the child's body threw, in the parent, at its co_await.
        void await_resume();
        ~ChildAwaiter()
        {
            if (Child) Child.destroy();
        }
    };

    struct promise_type {
        // The routine that co_awaits this one, resumed when it finishes; empty for a top routine.
        std::coroutine_handle<> Continuation;
        // What the body threw, kept for the awaiting parent or for the scheduler to rethrow.
        std::exception_ptr Error;

        // The coroutine protocol: the Routine object owns the coroutine it makes.
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Starts suspended: nothing runs until the scheduler starts it or a routine awaits it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stays suspended at its end, so whoever holds it destroys it; an awaiting parent goes on.
        FinalAwaiter final_suspend() noexcept { return {}; }
        // A routine returns nothing.
        void return_void() {}
        // Keeps what the body threw in Error; the routine then ends.
        void unhandled_exception() { Error = std::current_exception(); }

        // The waits a routine may co_await; anything else does not compile.
        WaitAwaiter await_transform(NextFrame) { return {0, 0.0f, {}}; }
        // Resumes once the game clock has run `s.Value` seconds past this frame's time.
        WaitAwaiter await_transform(engine::Seconds s) { return {1, s.Value, {}}; }
        // Resumes in the first routine pass, from the next frame on, in which the predicate holds.
        WaitAwaiter await_transform(WaitUntil w) { return {2, 0.0f, std::move(w.Predicate)}; }
        // Runs `child` to its end inside this routine; the child's errors come out here.
        ChildAwaiter await_transform(Routine&& child) { return {child.Release()}; }
    };

    Routine() = default;
    // Takes over the coroutine of `o`, which is left empty.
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

    // Hands the coroutine to the caller (the scheduler or an awaiting routine), leaving this empty.
    Handle Release() { return std::exchange(_handle, {}); }
    // False for a default-made, moved-from or released routine.
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Identifies a started routine; stopping an ended routine through it does nothing.
struct RoutineHandle {
    // Unique per scheduler, never reused; 0 is the empty handle.
    uint64_t Id = 0;
    // False for the empty handle (an empty routine was started); a true one may have ended.
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
