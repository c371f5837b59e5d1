#pragma once

#include <cstdint>

namespace engine {

class Object;

// Shared between an object and the weak handles to it. The object clears `Target` when it is
// really destroyed; the block itself lives until the last handle lets go.
struct LifeBlock {
    // The object, or nullptr once its destructor has run.
    Object* Target = nullptr;
    // Refs holding the block, plus one for the living object itself.
    uint32_t Handles = 0;
};

// Base of everything a `Ref` can point at: scene objects and components.
class Object {
public:
    // Gives the object the next instance id and its life block; main thread only.
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique in the run and increasing in creation order; what "creation order" sorts by.
    uint64_t InstanceId() const { return _instanceId; }
    // The block Refs share; valid for the object's whole life, never null.
    LifeBlock* Life() const { return _life; }

private:
    LifeBlock* _life;
    uint64_t _instanceId;
};

} // namespace engine
