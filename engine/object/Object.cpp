/*
 * The life block starts with a count of 1 for the object itself; destruction gives that up, and
 * any remaining Refs keep the block and read a null target.
 */
#include "engine/object/Object.h"

namespace engine {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _life(new LifeBlock{this, 1}), _instanceId(g_nextInstanceId++) {}

Object::~Object()
{
    _life->Target = nullptr;
    if (--_life->Handles == 0) delete _life;
}

} // namespace engine
