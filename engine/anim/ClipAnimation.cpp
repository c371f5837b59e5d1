/*
 * Plays one clip at a time on an object's transforms. Play picks the entry by name, rewinds the
 * time and resolves the clip's targets; each Update then advances that time and samples the clip
 * into those same targets. The index in _playing links the two, and -1 means nothing plays.
 */
#include "engine/anim/ClipAnimation.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

TW_REGISTER_COMPONENT(ClipAnimation)

void ClipAnimation::Reflect(Fields& f)
{
    f("clips", Clips);
    f("playAutomatically", PlayAutomatically);
}

int ClipAnimation::Find(std::string_view name) const
{
    for (size_t i = 0; i < Clips.size(); ++i) {
        if (Clips[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void ClipAnimation::Start()
{
    // A clip started through Play before Start runs is kept.
    if (PlayAutomatically && !Clips.empty() && _playing < 0) Play(Clips.front().Name);
}

bool ClipAnimation::Play(std::string_view name)
{
    const int index = Find(name);
    if (index < 0) return false;
    _playing = index;
    _time = 0.0f;
    // An entry without a clip still counts as started; the next Update ends it.
    const auto& clip = Clips[static_cast<size_t>(index)].Clip;
    if (clip) {
        clip->ResolveTargets(GetTransform(), _targets);
        clip->Sample(0.0f, _targets);
    }
    return true;
}

void ClipAnimation::Stop() { _playing = -1; }

bool ClipAnimation::IsPlaying(std::string_view name) const
{
    return _playing >= 0 && Clips[static_cast<size_t>(_playing)].Name == name;
}

void ClipAnimation::SetSpeed(std::string_view name, float speed)
{
    const int index = Find(name);
    if (index >= 0) Clips[static_cast<size_t>(index)].Speed = speed;
}

float ClipAnimation::GetSpeed(std::string_view name) const
{
    const int index = Find(name);
    return index >= 0 ? Clips[static_cast<size_t>(index)].Speed : 0.0f;
}

void ClipAnimation::Update()
{
    if (_playing < 0) return;
    const Entry& entry = Clips[static_cast<size_t>(_playing)];
    if (!entry.Clip) {
        _playing = -1;
        return;
    }
    _time += Time::DeltaTime() * entry.Speed;
    if (entry.Clip->Loop) {
        // Only the sampled time wraps: _time 2.5 in a clip of length 2 samples 0.5.
        entry.Clip->Sample(std::fmod(_time, entry.Clip->Length), _targets);
    } else if (_time >= entry.Clip->Length) {
        // Sampling at Length itself ends on the last pose even when _time has overshot it.
        entry.Clip->Sample(entry.Clip->Length, _targets);
        _playing = -1;
    } else {
        entry.Clip->Sample(_time, _targets);
    }
}

} // namespace engine
