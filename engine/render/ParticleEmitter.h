#pragma once

#include "engine/core/Random.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

enum class StopAction : int32_t { None = 0, Deactivate = 1, Destroy = 2 };

// Where particles start and which way they fly: Hemisphere, any way upward (the default);
// Sphere, any way; Cone, along the object's forward within ConeAngle of it (a muzzle flash);
// Ring, outward across the ground plane from a circle of Radius (dust, a swoosh, a ripple).
enum class EmitShape : int32_t { Hemisphere = 0, Sphere = 1, Cone = 2, Ring = 3 };

// The stop actions by name, as scene files write them.
inline const EnumTable& ReflectEnum(StopAction*)
{
    static const EnumTable table{{"None", 0}, {"Deactivate", 1}, {"Destroy", 2}};
    return table;
}

// The emit shapes by name, as scene files write them.
inline const EnumTable& ReflectEnum(EmitShape*)
{
    static const EnumTable table{{"Hemisphere", 0}, {"Sphere", 1}, {"Cone", 2}, {"Ring", 3}};
    return table;
}

// A particle effect: bursts and a steady rate of small billboards flying out of its object.
// A one-shot effect (not looping) that is done playing takes its stop action, which is how
// pooled effects go back to their pool (they deactivate their object).
class ParticleEmitter final : public Renderer {
    TW_COMPONENT(ParticleEmitter)

public:
    // The most particles an authored emitter may burst or keep alive.
    static constexpr int32_t MAX_PARTICLES = 10000;

    struct Particle {
        // World space, metres.
        Vec3 Position;
        // Metres per second, world space.
        Vec3 Velocity;
        // Seconds of game time since it was emitted; it goes at Lifetime.
        float Age = 0.0f;
        // Seconds it lives; it fades out over them.
        float Lifetime = 1.0f;
        // Metres across.
        float Size = 0.2f;
    };

    // Seconds of emitting per play; a looping effect starts over after it.
    float Duration = 1.0f;
    // Starts over after each Duration instead of finishing.
    bool Looping = false;
    // Plays each time the emitter is enabled, from its first update after that: whoever
    // switched it on (a pool handing out an effect) places it first, in the same frame.
    bool PlayOnAwake = true;
    // Seconds each particle lives.
    float StartLifetime = 0.6f;
    // Metres per second, in a random direction.
    float StartSpeed = 2.0f;
    // Metres across.
    float StartSize = 0.2f;
    // The particles' colour, multiplied by the material's; alpha fades to 0 over each life.
    Rgba StartColor = Rgba::White();
    // What the colour is multiplied by at the end of a life, reached evenly from white: a
    // spark that cools from yellow to red, smoke that darkens.
    Rgba EndTint = Rgba::White();
    // A particle's size at the end of its life, as a multiple of its start size: above 1
    // puffs out, below 1 shrinks away.
    float EndSize = 1.0f;
    // Each particle's speed is StartSpeed times a random factor in [1 - SpeedSpread, 1].
    float SpeedSpread = 0.0f;
    // The shape particles fly out of.
    EmitShape Shape = EmitShape::Hemisphere;
    // Degrees off the object's forward a Cone's particles may fly.
    float ConeAngle = 25.0f;
    // Metres from the object where particles start: on a sphere for Hemisphere, Sphere and
    // Cone, on the circle for Ring.
    float Radius = 0.0f;
    // Particles per second while playing, on top of the burst.
    float RateOverTime = 0.0f;
    // Particles emitted at once when playing starts (authored: 0 to MAX_PARTICLES).
    int32_t Burst = 12;
    // Metres per second squared pulling particles down.
    float Gravity = 0.0f;
    // No more are emitted while this many are alive (authored: 0 to MAX_PARTICLES).
    int32_t MaxParticles = 200;
    // What a one-shot effect does when it is done: switches its object off (pools) or
    // destroys it.
    StopAction OnStop = StopAction::Deactivate;

    // Starts over and emits the burst.
    void Play();
    // Stops emitting.
    void Stop();
    // Stops emitting and, once the particles out are gone, takes the stop action, as a
    // one-shot effect does at its end (a looping trail let go).
    void Finish();
    // Emits `count` particles now (within MaxParticles).
    void Emit(int count);
    // Emitting, or a one-shot effect waiting for its last particles.
    bool IsPlaying() const { return _playing; }
    // The particles alive, for drawing; changes with every Update.
    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's colour (before the material's) and size at its age.
    Rgba ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn();
    // A unit direction for a new particle, in world space, by the shape.
    Vec3 Direction();

    std::vector<Particle> _particles;
    // Each emitter draws from its own generator, seeded apart from every other emitter's and
    // never from the game's: effects look varied and never shift the game's random sequence.
    Random _random;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    bool _playing = false;
    bool _playPending = false;
    bool _finishing = false;
};

} // namespace engine
