#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Time.h"
#include "engine/routine/RoutineOwner.h"

#include <algorithm>

namespace engine {


namespace {
thread_local RoutineScheduler::Entry* g_current = nullptr;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    if (h.promise().Continuation) return h.promise().Continuation;
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> h)
{
    RoutineScheduler::Entry* entry = g_current;
    entry->Current = h;
    entry->WaitKind = Kind;
    entry->WaitFrame = Time::FrameCount();
    entry->Until = Time::FrameTime() + static_cast<double>(Seconds);
    entry->Predicate = std::move(Predicate);
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept
{
    Child.promise().Continuation = parent;
    return Child;
}

void Routine::ChildAwaiter::await_resume()
{
    if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(RoutineOwner& owner, Routine routine)
{
    Routine::Handle top = routine.Release();
    if (!top) return {};
    auto entry = std::make_unique<Entry>();
    entry->Id = _nextId++;
    entry->Owner = &owner;
    entry->OwnerIndex = owner._routines.size();
    entry->Top = top;
    entry->Current = top;
    Entry* raw = entry.get();
    owner._routines.push_back(raw);
    _entries.push_back(std::move(entry));
    _byId.emplace(raw->Id, raw);
    const RoutineHandle handle{raw->Id};
    Step(*raw);
    return handle;
}

void RoutineScheduler::Step(Entry& entry)
{
    Entry* previous = g_current;
    g_current = &entry;
    entry.Running = true;
    ++_stepping;
    entry.Current.resume();
    --_stepping;
    entry.Running = false;
    g_current = previous;
    if (entry.Top.done()) {
        std::exception_ptr error = entry.Top.promise().Error;
        Finish(entry);
        if (error) std::rethrow_exception(error);
    } else if (entry.StopRequested) {
        Finish(entry);
    }
}

void RoutineScheduler::Finish(Entry& entry)
{
    if (entry.Done) return;
    if (entry.Running) {
        entry.StopRequested = true;
        return;
    }
    entry.Done = true;
    if (entry.Top) entry.Top.destroy();
    entry.Top = {};
    entry.Current = {};
    entry.Predicate = nullptr;
    // Swap-remove from the owner's list.
    if (RoutineOwner* owner = entry.Owner.Get()) {
        auto& list = owner->_routines;
        Entry* last = list.back();
        list[entry.OwnerIndex] = last;
        last->OwnerIndex = entry.OwnerIndex;
        list.pop_back();
    }
    entry.Owner = nullptr;
    _byId.erase(entry.Id);
    _needsCompact = true;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    const auto it = _byId.find(handle.Id);
    if (it != _byId.end()) Finish(*it->second);
}

void RoutineScheduler::StopAll(RoutineOwner& owner)
{
    // Backwards, because Finish swap-removes: whatever moves into slot i was already handled.
    // A routine that is running right now (it stops its own owner) ends when it next waits.
    auto& list = owner._routines;
    for (size_t i = list.size(); i-- > 0;) {
        if (i < list.size()) Finish(*list[i]);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    const auto it = _byId.find(handle.Id);
    return it != _byId.end() && !it->second->StopRequested;
}

void RoutineScheduler::Resume()
{
    ++_resumeDepth;
    const ResumeScope scope{*this};
    const int64_t frame = Time::FrameCount();
    const double now = Time::FrameTime();
    std::exception_ptr firstError;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.Done || entry.Running || entry.WaitFrame >= frame) continue;
        const RoutineOwner* owner = entry.Owner.Get();
        if (!owner || !owner->RoutinesMayRun()) {
            Finish(entry);
            continue;
        }
        // An owner on its way out waits: its destruction stops the routine, unless the
        // owner's object is moved out of the dying tree before the frame ends.
        if (owner->RoutinesHeld()) continue;
        try {
            if (IsDue(entry, now)) Step(entry);
        } catch (...) {
            // That routine ends; the others still get their step, then the error goes on.
            Finish(entry);
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

bool RoutineScheduler::IsDue(Entry& entry, double now)
{
    // The tolerance absorbs float rounding of frame lengths (five frames of 0.02 s are
    // a hair short of 0.1 s when summed in single precision).
    if (entry.WaitKind == 1) return now + 1e-6 >= entry.Until;
    if (entry.WaitKind == 2) return !entry.Predicate || entry.Predicate();
    return true;
}

RoutineScheduler::ResumeScope::~ResumeScope()
{
    if (--Scheduler._resumeDepth == 0 && Scheduler._needsCompact) Scheduler.Compact();
}

void RoutineScheduler::Compact()
{
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->Done; }),
                   _entries.end());
    _needsCompact = false;
}

void RoutineScheduler::Clear()
{
    for (auto& entry : _entries) {
        entry->Running = false;
        Finish(*entry);
    }
    _entries.clear();
    _byId.clear();
    _needsCompact = false;
}

} // namespace engine
