#pragma once

// One mob's tree as the stress scene makes it (a root with its data and step logic, a body
// with two frame components, a model of nine mesh parts, a shadow, a ground checker, a status
// bar and two effect slots), for the benches that measure walking and changing a crowd's
// tree. Step stands in for a FixedUpdate component, Frame for an Update one, Data for one
// in no phase.

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace bench {

inline engine::GameObject& ChildOf(engine::GameObject& parent, const char* name)
{
    return parent.GetScene().CreateObject(name, &parent.GetTransform());
}

template <typename Step, typename Frame, typename Data>
engine::GameObject& AddStressShapedMob(engine::Scene& scene)
{
    engine::GameObject& mob = scene.CreateObject("Mob");
    for (int i = 0; i < 8; ++i) mob.AddComponent<Data>();
    mob.AddComponent<Step>();
    engine::GameObject& body = ChildOf(mob, "Body");
    body.AddComponent<Frame>();
    body.AddComponent<Frame>();
    engine::GameObject& model = ChildOf(body, "Mesh");
    for (const char* part : {"Torso", "EarLeft", "EarRight", "EyeLeft", "EyeRight"})
        ChildOf(model, part).AddComponent<engine::MeshRenderer>();
    for (const char* wing : {"WingLeft", "WingRight"}) {
        engine::GameObject& w = ChildOf(model, wing);
        ChildOf(w, "Front").AddComponent<engine::MeshRenderer>();
        ChildOf(w, "Back").AddComponent<engine::MeshRenderer>();
    }
    ChildOf(mob, "Shadow").AddComponent<engine::SpriteRenderer>();
    engine::GameObject& checker = ChildOf(mob, "Checker");
    checker.AddComponent<Data>();
    checker.AddComponent<Data>();
    engine::GameObject& status = ChildOf(mob, "Status");
    status.AddComponent<Data>();
    ChildOf(status, "Back").AddComponent<engine::SpriteRenderer>();
    ChildOf(status, "Inside").AddComponent<engine::SpriteRenderer>();
    ChildOf(mob, "SlowFX").AddComponent<engine::SpriteRenderer>();
    ChildOf(mob, "StunFX").AddComponent<engine::MeshRenderer>();
    return mob;
}

} // namespace bench
