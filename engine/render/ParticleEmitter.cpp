/*
 * Simulates a particle effect: each Update ages and moves the particles, drops the expired ones,
 * emits new ones by rate, and takes the stop action when a play has ended. Enabling only marks a
 * play as pending; the next Update calls Play, which resets the state and emits the burst. Burst
 * and rate both go through Spawn, which holds the MaxParticles limit. Colour and size over a life
 * are not stored but worked out from a particle's age when asked for.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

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
    f("endTint", EndTint);
    f("endSize", EndSize).Min(0);
    f("speedSpread", SpeedSpread).Range(0, 1);
    f("shape", Shape);
    f("coneAngle", ConeAngle).Range(0, 180);
    f("radius", Radius).Min(0);
    f("rateOverTime", RateOverTime).Min(0);
    f("burst", Burst).Range(0, MAX_PARTICLES);
    f("gravity", Gravity);
    f("maxParticles", MaxParticles).Range(0, MAX_PARTICLES);
    f("stopAction", OnStop);
}

void ParticleEmitter::Awake()
{
    // Seeds apart: a crowd of pooled copies of one effect must not all throw the same pattern.
    static uint64_t emitters = 0;
    // The count is shared by all emitters and raised before use. The product may wrap, but an odd
    // multiplier still gives each count a different seed.
    _random.Seed(0x5eed + 0x9e3779b97f4a7c15ull * ++emitters);
    // Room for what one play keeps alive at once, so steady play grows no storage.
    const float steady = static_cast<float>(Burst) + RateOverTime * StartLifetime + 1.0f;
    // The defaults give 12 + 0 * 0.6 + 1 = 13 places. The clamp comes before the cast because a
    // negative float has no valid size_t value.
    _particles.reserve(static_cast<size_t>(std::clamp(steady, 0.0f, static_cast<float>(MaxParticles))));
}

void ParticleEmitter::OnEnable() { _playPending = PlayOnAwake; }

void ParticleEmitter::OnDisable() { _playPending = false; }

void ParticleEmitter::Play()
{
    _particles.clear();
    _time = 0.0f;
    _emitDebt = 0.0f;
    _playing = true;
    _finishing = false;
    Emit(Burst);
}

// Particles already out live on, but Update returns before the stop action once _playing is false;
// Finish is the call that leads to it.
void ParticleEmitter::Stop() { _playing = false; }

void ParticleEmitter::Finish()
{
    _finishing = true;
    // Let go before its first play: it plays nothing and ends at its next update.
    if (_playPending) {
        _playPending = false;
        // Update reaches the stop action only while this is set.
        _playing = true;
    }
}

void ParticleEmitter::Emit(int count)
{
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn()
{
    // Checked for each particle, so a burst larger than the room left is cut short.
    if (static_cast<int32_t>(_particles.size()) >= MaxParticles) return;
    // Visual randomness comes from the emitter's own generator, so effects never shift the
    // game's random sequence.
    const Vec3 dir = Direction();
    // With StartSpeed 2 and SpeedSpread 0.25, speeds lie between 1.5 and 2.
    const float speed = StartSpeed * (1.0f - SpeedSpread * _random.Value());
    _particles.push_back({GetTransform().Position() + dir * Radius, dir * speed, 0.0f, StartLifetime, StartSize});
}

Vec3 ParticleEmitter::Direction()
{
    switch (Shape) {
    case EmitShape::Sphere: {
        const Vec3 d{_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f)};
        // A zero vector has no direction to normalise, so up stands in for it.
        return d == Vec3::Zero() ? Vec3::Up() : d.Normalized();
    }
    case EmitShape::Cone: {
        // Uniform over the cap of the cone, then turned to the object's forward.
        const float cosMax = std::cos(ConeAngle * 3.14159265f / 180.0f);
        const float z = _random.Range(cosMax, 1.0f);
        const float around = _random.Range(0.0f, 6.2831853f);
        // The max keeps rounding from handing sqrt a negative number, which would give NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return GetTransform().Rotation() * Vec3{r * std::cos(around), r * std::sin(around), z};
    }
    case EmitShape::Ring: {
        const float around = _random.Range(0.0f, 6.2831853f);
        return Vec3{std::cos(around), 0.0f, std::sin(around)};
    }
    case EmitShape::Hemisphere: break;
    }
    const Vec3 d{_random.Range(-1.0f, 1.0f), _random.Range(0.0f, 1.0f), _random.Range(-1.0f, 1.0f)};
    return d == Vec3::Zero() ? Vec3::Up() : d.Normalized();
}

Rgba ParticleEmitter::ColorOf(const Particle& p) const
{
    // The test avoids dividing by a zero lifetime.
    const float t = p.Lifetime > 0.0f ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 0.0f;
    // Runs from 1 to `end`: for an end of 0.5, halfway through a life gives 0.75. Alpha below also
    // gets (1 - t), so it reaches 0 whatever EndTint holds.
    const auto tint = [t](float end) { return 1.0f + (end - 1.0f) * t; };
    return {StartColor.r * tint(EndTint.r), StartColor.g * tint(EndTint.g), StartColor.b * tint(EndTint.b),
            StartColor.a * tint(EndTint.a) * (1.0f - t)};
}

float ParticleEmitter::SizeOf(const Particle& p) const
{
    const float t = p.Lifetime > 0.0f ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 0.0f;
    // A size of 0.2 with EndSize 3 is 0.4 at half its life.
    return p.Size * (1.0f + (EndSize - 1.0f) * t);
}

void ParticleEmitter::Update()
{
    if (_playPending) {
        _playPending = false;
        Play();
    }
    const float dt = Time::DeltaTime();
    // Runs before the _playing test, so particles keep moving and expiring after Stop.
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity.y -= Gravity * dt;
        p.Position += p.Velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     _particles.end());
    if (!_playing) return;
    _time += dt;
    if (!_finishing && (_time < Duration || Looping)) {
        // Fractions carry over between frames: 30 a second at 0.05 s adds 1.5, which emits one and
        // leaves 0.5 owed.
        _emitDebt += RateOverTime * dt;
        while (_emitDebt >= 1.0f) {
            Spawn();
            // Paid even when Spawn finds no room, so a full emitter builds up no backlog.
            _emitDebt -= 1.0f;
        }
        // Only the clock restarts; the burst belongs to Play.
        if (Looping && _time >= Duration) _time = 0.0f;
        return;
    }
    // The play counts as ended only when its last particle is gone.
    if (!_particles.empty()) return;
    // Cleared before the stop action, so one play takes it once.
    _playing = false;
    if (OnStop == StopAction::Deactivate) GetGameObject().SetActive(false);
    else if (OnStop == StopAction::Destroy) Destroy(GetGameObject());
}

} // namespace engine
