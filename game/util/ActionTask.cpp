/*
 * Creates a shared task referring to its owner; the routine handle is left unset.
 */
#include "game/util/ActionTask.h"

namespace game {

std::shared_ptr<ActionTask> ActionTask::Create(engine::Component& owner)
{
    auto task = std::make_shared<ActionTask>();
    task->Parent = &owner;
    return task;
}

} // namespace game
