/*
 * Counts down to the release of one mob and keeps the ring, pulse clip, preview and pointer in
 * step with the time left. StartWave sets the times and the template, UpdateCreator must then be
 * called with each time step, and CreateMob releases the mob when the count reaches 0 or StopWave
 * cuts it short. A set _mobPrefab means a mob is still due; _pointerShown pairs each Add to the
 * pointer system with one Remove.
 */
#include "game/mobs/EndlessMobCreator.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobData.h"
#include "game/widgets/PointerSystem.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(EndlessMobCreator)

namespace {
constexpr float FULL_CIRCLE = 360.0f;
// The pulse clip plays twice over a count-down.
constexpr float PULSES = 2.0f;

std::shared_ptr<engine::Sprite> ImageOf(const MobBase* mob)
{
    const MobData* data = mob ? mob->GetComponent<MobData>() : nullptr;
    return data ? data->Image : nullptr;
}
} // namespace

void EndlessMobCreator::Reflect(engine::Fields& f)
{
    f("_transparentMaterial", _transparentMaterial);
    f("_animation", _animation);
}

void EndlessMobCreator::InitializeCreator()
{
    _radialTimer = GetGameObject().GetComponentInChildren<RadialTimer>(true);
    if (!_radialTimer) return;
    _radialTimer->GetGameObject().SetActive(true);
    _radialTimer->SetValue(FULL_CIRCLE);
}

void EndlessMobCreator::SetRadial(float angle)
{
    if (_radialTimer) _radialTimer->SetValue(angle);
}

void EndlessMobCreator::StartWave(float timer, MobBase* mobTemplate, float multiplier)
{
    _mobPrefab = mobTemplate;
    _stockTimer = _currentSpawnTimer = timer;
    // Degrees per second: a timer of 5 gives 72, so with 2 seconds left the ring stands at 144.
    _radialDelta = FULL_CIRCLE / timer;
    _paramsMultiplier = multiplier;
    SetRadial(FULL_CIRCLE);
    if (_animation) {
        _animation->Play(SPAWNER);
        // Two plays fill the count-down when the clip lasts one second: a timer of 4 gives speed
        // 0.5, so each play takes 2 seconds.
        _animation->SetSpeed(SPAWNER, PULSES / timer);
    }
    MakePhantom();
    ShowPointer();
}

void EndlessMobCreator::MakePhantom()
{
    if (_phantomMob) engine::Destroy(_phantomMob->GetGameObject());
    _phantomMob = nullptr;
    if (_mobPrefab) _phantomMob = &PhantomMob::Make(_mobPrefab->GetGameObject(), _transparentMaterial, GetTransform().Position());
}

void EndlessMobCreator::UpdateCreator(float delta)
{
    _currentSpawnTimer -= delta;
    const float left = CurrentSpawnTimer();
    SetRadial(left * _radialDelta);
    if (_radialTimer) _radialTimer->SetColor(RED);
    // Rises as the time falls: with 2 of 5 seconds left the alpha is 0.6.
    if (_phantomMob) _phantomMob->SetAlpha(1.0f - left / _stockTimer);
    if (_pointerShown && PointerSystem::instance) PointerSystem::instance->UpdateFilling(_pointer.Get(), left / _stockTimer);
    if (Counting()) return;
    CreateMob();
    SetRadial(FULL_CIRCLE);
    if (_animation) _animation->Stop();
}

void EndlessMobCreator::CreateMob()
{
    HidePointer();
    if (_phantomMob) _phantomMob->GetGameObject().SetActive(false);
    // Empty once the mob is out. UpdateCreator comes here on each call after the time is up, so
    // this test is what stops a second mob.
    if (!_mobPrefab) return;
    MobBase& mob = engine::Instantiate(*_mobPrefab);
    _mobPrefab = nullptr; // one mob per count-down
    mob.IncreaseParams(_paramsMultiplier);
    mob.OnMobDestroyed.Add(
        WhileAlive(*this, [](EndlessMobCreator& creator, MobBase* m) { creator.OnMobDestroyed.Invoke(m); }));
    mob.GetTransform().SetPosition(GetTransform().Position());
}

void EndlessMobCreator::StopWave()
{
    if (Counting()) CreateMob();
}

void EndlessMobCreator::ShowPointer()
{
    if (!PointerSystem::instance) return;
    if (!_pointer) _pointer = GetGameObject().AddComponent<Pointer>();
    // A count-down begun while the last one's pointer is still listed changes only the picture,
    // instead of adding the pointer twice.
    if (_pointerShown) {
        PointerSystem::instance->UpdateSprite(_pointer.Get(), ImageOf(_mobPrefab.Get()));
        return;
    }
    PointerSystem::instance->Add(_pointer.Get(), ImageOf(_mobPrefab.Get()), false);
    // The widget's number: the one mob coming from here.
    PointerSystem::instance->UpdateInfo(_pointer.Get(), 1);
    _pointerShown = true;
}

void EndlessMobCreator::HidePointer()
{
    if (!_pointerShown) return;
    // Cleared so that a later call, from CreateMob or OnDestroy, does not remove the pointer
    // again.
    _pointerShown = false;
    if (PointerSystem::instance) PointerSystem::instance->Remove(_pointer.Get());
}

void EndlessMobCreator::OnDestroy()
{
    // The pointer system does not notice a tracked object going by itself.
    HidePointer();
}

} // namespace game
