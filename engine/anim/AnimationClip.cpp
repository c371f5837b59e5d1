/*
 * Loads keyframed curves and writes their values onto transforms. OnLoaded turns each binding's
 * property text into channel and axis numbers, kept in _targets at the binding's index.
 * ResolveTargets fills a list of transforms in the same order, so Sample can walk curves,
 * transforms and numbers with one index and no string work.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/reflect/LoadError.h"
#include "engine/scene/Transform.h"

namespace engine {

TW_REGISTER_ASSET(AnimationClip)

void AnimationClip::Reflect(Fields& f)
{
    // Animator divides by the length and takes fmod with it, so zero must not get through.
    f("length", Length).Above(0);
    f("loop", Loop);
    f("curves", Bindings);
    f("events", Events);
}

void AnimationClip::OnLoaded()
{
    _targets.clear();
    for (size_t i = 0; i < Bindings.size(); ++i) {
        const std::string& p = Bindings[i].Property;
        // Splits at the last dot: "localScale.z" gives channel "localScale" and axis "z". Without
        // a dot both stay empty and the channel test throws.
        const size_t dot = p.rfind('.');
        const std::string channel = p.substr(0, dot == std::string::npos ? 0 : dot);
        const std::string axis = dot == std::string::npos ? "" : p.substr(dot + 1);
        Target t;
        if (channel == "localPosition") t.Channel = 0;
        else if (channel == "localEulerAngles") t.Channel = 1;
        else if (channel == "localScale") t.Channel = 2;
        else throw LoadError(Path(), "/fields/curves/" + std::to_string(i) + "/property", "unknown property \"" + p + "\"");
        if (axis == "x") t.Axis = 0;
        else if (axis == "y") t.Axis = 1;
        else if (axis == "z") t.Axis = 2;
        else throw LoadError(Path(), "/fields/curves/" + std::to_string(i) + "/property", "unknown axis in \"" + p + "\"");
        _targets.push_back(t);
    }
}

void AnimationClip::ResolveTargets(Transform& root, std::vector<Ref<Transform>>& targets) const
{
    targets.clear();
    // Adds an entry for every binding, found or not; leaving one out would shift later transforms
    // onto the wrong curves.
    for (const Binding& b : Bindings) targets.emplace_back(b.Path.empty() ? &root : root.Find(b.Path));
}

void AnimationClip::Sample(float t, const std::vector<Ref<Transform>>& targets) const
{
    for (size_t i = 0; i < Bindings.size() && i < targets.size() && i < _targets.size(); ++i) {
        Transform* target = targets[i].Get();
        if (!target) continue;
        const float value = Bindings[i].Values.Evaluate(t);
        const Target& where = _targets[i];
        if (where.Channel == 0) {
            // One axis is replaced and the other two are written back as read, so x, y and z can
            // have separate curves.
            Vec3 p = target->LocalPosition();
            p[where.Axis] = value;
            target->SetLocalPosition(p);
        } else if (where.Channel == 1) {
            Vec3 e = target->LocalEulerAngles();
            e[where.Axis] = value;
            target->SetLocalEulerAngles(e);
        } else {
            Vec3 s = target->LocalScale();
            s[where.Axis] = value;
            target->SetLocalScale(s);
        }
    }
}

} // namespace engine
