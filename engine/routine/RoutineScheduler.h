#pragma once

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class RoutineOwner;

// Runs the routines of one scene. The first step of a routine runs inside Start(); later
// steps run in Resume(), once per frame, in the order the routines were started. A routine
// that waited during frame N is resumed at frame N + 1 at the earliest.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now and returns the handle (empty for an empty routine). The
    // routine belongs to `owner` and ends with it.
    RoutineHandle Start(RoutineOwner& owner, Routine routine);
    // Ends the routine; one that stops itself ends at its next wait. Unknown or ended
    // handles are ignored.
    void Stop(RoutineHandle handle);
    // Ends every routine of `owner`; one that is stepping right now ends at its next wait.
    void StopAll(RoutineOwner& owner);
    // Advances every waiting routine whose wait is over, in the order they were started.
    // Routines of a deactivated or deleted owner end; those of an owner that is to be
    // destroyed at the end of the frame wait. When routines throw, each of them ends, the
    // others still step, and the first error is rethrown after the pass.
    void Resume();
    // Ends every routine without running it further (scene unload).
    void Clear();
    // True from Start until the routine ends or is asked to stop; false for unknown handles.
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended.
    size_t Count() const { return _byId.size(); }
    // A routine of this scheduler is running its step right now.
    bool Stepping() const { return _stepping > 0; }

    // One started routine; owned by the scheduler.
    struct Entry {
        // The id the RoutineHandle carries.
        uint64_t Id = 0;
        // Weak, so a deleted owner ends its routines at the next pass.
        Ref<RoutineOwner> Owner;
        // Place in the owner's list of routines, for a swap-remove.
        size_t OwnerIndex = 0;
        // The started routine's coroutine, destroyed when the entry finishes.
        Routine::Handle Top;
        // The innermost awaited routine, resumed at the next step.
        std::coroutine_handle<> Current;
        // What the routine waits for: 0 next frame, 1 until `Until`, 2 until `Predicate`.
        int WaitKind = 0;
        // Game time, in seconds, at which a seconds wait is over.
        double Until = 0.0;
        // Condition of a WaitUntil wait.
        std::function<bool()> Predicate;
        // Frame in which the routine last waited; it is not resumed before the next one.
        int64_t WaitFrame = 0;
        // Inside its step right now: a stop is recorded and applied after the step.
        bool Running = false;
        // Asked to stop during its own step; ends when the step returns.
        bool StopRequested = false;
        // Ended; the entry is dropped when the outermost pass compacts.
        bool Done = false;
    };

private:
    friend struct Routine::WaitAwaiter;
    // Ends a pass of Resume, also one left by an error: the outermost pass compacts.
    struct ResumeScope {
        RoutineScheduler& Scheduler;
        ~ResumeScope();
    };

    void Step(Entry& entry);
    static bool IsDue(Entry& entry, double now);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<uint64_t, Entry*> _byId;
    uint64_t _nextId = 1;
    bool _needsCompact = false;
    int _resumeDepth = 0;
    int _stepping = 0;
};

} // namespace engine
