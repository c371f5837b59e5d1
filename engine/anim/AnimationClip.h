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
        Curve Values;
        void Reflect(Fields& f)
        {
            f("path", Path);
            f("property", Property);
            f("curve", Values);
        }
    };
    struct Event {
        float Time = 0.0f;
        std::string Function;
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
    std::vector<Binding> Bindings;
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
    std::string Name;
    std::shared_ptr<AnimationClip> Clip;
    float Speed = 1.0f;
    void Reflect(Fields& f)
    {
        f("name", Name);
        f("clip", Clip);
        f("speed", Speed);
    }
};

} // namespace engine
