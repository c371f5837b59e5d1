#pragma once

#include "engine/object/Object.h"
#include "engine/routine/RoutineScheduler.h"

#include <vector>

namespace engine {

// What a routine belongs to; its routines end with it. The scene's components are the
// owners: the scheduler asks them, through these two, whether their routines go on.
class RoutineOwner : public Object {
public:
    // False once the owner's routines must end (its object was switched off); they end at
    // their next turn.
    virtual bool RoutinesMayRun() const = 0;
    // True while its routines are held without ending (the owner is to be destroyed at the
    // end of the frame, and may yet be moved out of the dying tree).
    virtual bool RoutinesHeld() const = 0;
    // True while a started routine of this owner has not ended yet.
    bool HasRoutines() const { return !_routines.empty(); }

private:
    friend class RoutineScheduler;
    std::vector<RoutineScheduler::Entry*> _routines;
};

} // namespace engine
