/*
 * Start shrinks the object to nothing, then Update advances t and applies the curves until the
 * component destroys itself.
 */
#include "game/util/SpawnAnimation.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"

namespace game {

TW_REGISTER_COMPONENT(SpawnAnimation)

void SpawnAnimation::Reflect(engine::Fields& f)
{
    f("xcurve", xcurve);
    f("ycurve", ycurve);
    f("zcurve", zcurve);
    f("t", t).Range(0, 1);
    f("time", time).Above(0);
}

void SpawnAnimation::Start()
{
    tr = &GetTransform();
    tr->SetLocalScale(engine::Vec3::Zero());
}

void SpawnAnimation::Update()
{
    engine::Transform* own = tr.Get();
    if (!own) return;
    // With a time of 0.5, a frame of 0.02 adds 0.04, so growth takes about 25 frames.
    t += engine::Time::DeltaTime() / time;
    if (t >= 1.0f) {
        // Set outright, because the curves need not end at 1.
        own->SetLocalScale(engine::Vec3::One());
        engine::Destroy(*this);
        return;
    }
    own->SetLocalScale({xcurve.Evaluate(t), ycurve.Evaluate(t), zcurve.Evaluate(t)});
}

} // namespace game
