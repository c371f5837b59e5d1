/*
 * Simulates particles on the CPU, one step per Update. Play clears the old particles and emits the
 * burst; Update then moves and ages the live ones, removes the expired and spawns new ones at the
 * set rate. A run without looping ends once its duration has passed and its last particle is gone,
 * and then the stop action is taken.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace engine {

TW_REGISTER_COMPONENT(ParticleEmitter)

void ParticleEmitter::Reflect(Fields& f)
{
    Renderer::Reflect(f);
    f("duration", Duration).Min(0);
    f("looping", Looping);
    f("playOnAwake", PlayOnAwake);
    f("startLifetime", StartLifetime).Min(0);
    f("startSpeed", StartSpeed);
    f("startSize", StartSize).Min(0);
    f("startColor", StartColor);
    f("rateOverTime", RateOverTime).Min(0);
    f("burst", Burst).Range(0, MAX_PARTICLES);
    f("gravity", Gravity);
    f("maxParticles", MaxParticles).Range(0, MAX_PARTICLES);
    f("stopAction", OnStop);
}

// Play waits for the next Update, so the burst starts from where the object stands then.
void ParticleEmitter::OnEnable() { _playPending = PlayOnAwake; }

void ParticleEmitter::OnDisable() { _playPending = false; }

void ParticleEmitter::Play()
{
    _particles.clear();
    _time = 0.0f;
    _emitDebt = 0.0f;
    _playing = true;
    Emit(Burst);
}

void ParticleEmitter::Stop() { _playing = false; }

void ParticleEmitter::Emit(int count)
{
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn()
{
    // Particles over the limit are dropped, not queued; Update still takes them off the debt.
    if (static_cast<int32_t>(_particles.size()) >= MaxParticles) return;
    // Visual randomness comes from the emitter's own generator, so effects never shift the
    // game's random sequence.
    const Vec3 dir = Vec3{_random.Range(-1.0f, 1.0f), _random.Range(0.0f, 1.0f), _random.Range(-1.0f, 1.0f)}.Normalized();
    _particles.push_back({GetTransform().Position(), dir * StartSpeed, 0.0f, StartLifetime, StartSize});
}

void ParticleEmitter::Update()
{
    if (_playPending) {
        _playPending = false;
        Play();
    }
    const float dt = Time::DeltaTime();
    for (Particle& p : _particles) {
        p.Age += dt;
        // Velocity changes before position, so this frame's gravity already counts in its step.
        p.Velocity.y -= Gravity * dt;
        p.Position += p.Velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     _particles.end());
    // Comes after the movement, so particles alive at Stop still live out their time.
    if (!_playing) return;
    _time += dt;
    if (_time < Duration || Looping) {
        // Carries fractions between frames: a rate of 10 over 0.25 seconds adds 2.5, spawning two
        // and keeping 0.5.
        _emitDebt += RateOverTime * dt;
        while (_emitDebt >= 1.0f) {
            Spawn();
            _emitDebt -= 1.0f;
        }
        if (Looping && _time >= Duration) _time = 0.0f;
        return;
    }
    if (!_particles.empty()) return;
    // Cleared before the action so that it is taken once per Play.
    _playing = false;
    if (OnStop == StopAction::Deactivate) GetGameObject().SetActive(false);
    else if (OnStop == StopAction::Destroy) Destroy(GetGameObject());
}

} // namespace engine
