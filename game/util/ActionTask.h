#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace game {

// A pending delay of ParallelActionSystem, keyed by its owner.
class ActionTask {
public:
    engine::Ref<engine::Component> Parent;
    engine::RoutineHandle Routine;

    static std::shared_ptr<ActionTask> Create(engine::Component& owner);
};

} // namespace game
