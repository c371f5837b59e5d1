/*
 * Builds the shared record of one movement, leaving its routine handle unset.
 */
#include "game/util/TransformTask.h"

namespace game {

std::shared_ptr<TransformTask> TransformTask::Create(engine::Transform& object)
{
    auto task = std::make_shared<TransformTask>();
    task->MovingTransform = &object;
    return task;
}

} // namespace game
