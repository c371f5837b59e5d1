#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Plays one named clip at a time on its object, each clip with its own speed. The clip's
// targets are found by path when it starts and held by handle: one destroyed while the clip
// plays is skipped, the others play on.
class ClipAnimation final : public Component {
    TW_COMPONENT(ClipAnimation)

public:
    using Entry = NamedClip;

    // The clips it can play, by name.
    std::vector<Entry> Clips;
    // Plays the first clip at Start when nothing is playing yet.
    bool PlayAutomatically = false;

    // Starts the named clip from its beginning and shows its first pose at once; false when
    // there is none of that name.
    bool Play(std::string_view name);
    // Stops where it is; the pose stays.
    void Stop();
    // Whether the clip of that name is the one playing.
    bool IsPlaying(std::string_view name) const;
    // Whether any clip is playing (a clip that does not loop stops at its end).
    bool IsPlaying() const { return _playing >= 0; }
    // Playback speed of the named clip (1: its own pace); 0 for an unknown name.
    void SetSpeed(std::string_view name, float speed);
    // The named clip's speed; 0 for an unknown name.
    float GetSpeed(std::string_view name) const;

    void Reflect(Fields& f) override;
    void Start() override;
    void Update() override;

private:
    int Find(std::string_view name) const;

    int _playing = -1;
    float _time = 0.0f;
    std::vector<Ref<Transform>> _targets; // per binding of the playing clip
};

} // namespace engine
