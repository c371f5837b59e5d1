#pragma once

#include "engine/routine/Routine.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace game {

// One running movement of one object and one kind (position, rotation or scale).
class TransformTask {
public:
    engine::Ref<engine::Transform> MovingTransform;
    engine::RoutineHandle Routine;

    static std::shared_ptr<TransformTask> Create(engine::Transform& object);
};

} // namespace game
