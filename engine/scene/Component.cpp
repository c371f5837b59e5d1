/*
 * Ties a component to its scene: enabling is passed on to the scene, and routines run on the
 * scene's scheduler, which asks the component whether they may go on.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component()
{
    // Checked first because Scheduler() needs a game object, which a component that was never
    // attached lacks.
    if (HasRoutines()) Scheduler()->StopAll(*this);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->GetScene().SyncComponent(*this);
}

RoutineScheduler* Component::Scheduler() const { return &_gameObject->GetScene().Routines(); }

RoutineHandle Component::StartRoutine(Routine routine)
{
    // A refused routine is destroyed unrun.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || !_gameObject->GetScene().IsLive() || _destroyRequested)
        return {};
    return Scheduler()->Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (handle) Scheduler()->Stop(handle);
}

void Component::StopAllRoutines()
{
    if (HasRoutines()) Scheduler()->StopAll(*this);
}

// The enabled flag plays no part, so disabling alone does not end routines here.
bool Component::RoutinesMayRun() const { return _gameObject->ActiveInHierarchy(); }

bool Component::RoutinesHeld() const { return _gameObject->IsDestroyRequested() || _destroyRequested; }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return handle && Scheduler()->IsRunning(handle); }

} // namespace engine
