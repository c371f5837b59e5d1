#pragma once

#include "engine/core/Curve.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

// Keyframed motion of an object's children: curves on a child's local position, rotation
// (Euler degrees) or scale, addressed by the child's path, plus events at clip times that
// call a method of a component on the animated object.
class AnimationClip final : public Asset {
    TW_ASSET(AnimationClip)

public:
    struct Binding {
        std::string Path;     // child path from the animated object; empty: the object itself
        std::string Property; // "localPosition.x", "localEulerAngles.y", "localScale.z", ...
        // The property's value over clip time in seconds (degrees for Euler angles, metres for positions).
        Curve Values;
        // The binding's fields, for the clip file.
        void Reflect(Fields& f)
        {
            f("path", Path);
            f("property", Property);
            f("curve", Values);
        }
    };
    struct Event {
        // Seconds of clip time, 0 or more; an event at the clip's end fires as it is reached.
        float Time = 0.0f;
        // A method without argument in the components' MethodTables; every component of the
        // animated object that has it is called.
        std::string Function;
        // The event's fields, for the clip file.
        void Reflect(Fields& f)
        {
            f("time", Time).Min(0);
            f("function", Function);
        }
    };

    // Seconds; above 0.
    float Length = 1.0f;
    // Starts over at its end; otherwise it holds its last pose.
    bool Loop = false;
    // The animated properties; several may share a path.
    std::vector<Binding> Bindings;
    // The clip's events, by time.
    std::vector<Event> Events;

    void Reflect(Fields& f) override;
    void OnLoaded() override;

    // Sets every bound property at clip time t (seconds) on the transforms `targets` (one per
    // binding; skipped where the child is missing or has been destroyed since).
    void Sample(float t, const std::vector<Ref<Transform>>& targets) const;
    // Finds the transform of each binding's path below `root` (the animated object).
    void ResolveTargets(Transform& root, std::vector<Ref<Transform>>& targets) const;

private:
    struct Target {
        int Channel = 0; // 0 position, 1 rotation, 2 scale
        int Axis = 0;
    };
    std::vector<Target> _targets;
};

// A clip under the name it is played by, with its playback speed: an animator's state or
// one of a clip player's clips.
struct NamedClip {
    // What the clip is played by: a state name or a clip player's clip name.
    std::string Name;
    // The clip; none plays nothing.
    std::shared_ptr<AnimationClip> Clip;
    // Times the clip's own pace (1); 0 holds the pose.
    float Speed = 1.0f;
    // The entry's fields, for the controller or scene file.
    void Reflect(Fields& f)
    {
        f("name", Name);
        f("clip", Clip);
        f("speed", Speed);
    }
};

} // namespace engine
