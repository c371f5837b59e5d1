#pragma once

#include "engine/core/Random.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

enum class StopAction : int32_t { None = 0, Deactivate = 1, Destroy = 2 };

inline const EnumTable& ReflectEnum(StopAction*)
{
    static const EnumTable table{{"None", 0}, {"Deactivate", 1}, {"Destroy", 2}};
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
        Vec3 Position;
        Vec3 Velocity;
        float Age = 0.0f;
        float Lifetime = 1.0f;
        float Size = 0.2f;
    };

    // Seconds of emitting per play; a looping effect starts over after it.
    float Duration = 1.0f;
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
    Rgba StartColor = Rgba::White();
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
    // Emits `count` particles now (within MaxParticles).
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    const std::vector<Particle>& Particles() const { return _particles; }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn();

    std::vector<Particle> _particles;
    Random _random{0x5eed};
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    bool _playing = false;
    bool _playPending = false;
};

} // namespace engine
