#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const KINDS[] = {"Grunt", "Archer", "Bomber", "Bat", "Wasp"};

// Every clip the model plays: the animator's states and any looping clips on the same object.
std::vector<const AnimationClip*> ClipsOf(const GameObject& body)
{
    std::vector<const AnimationClip*> clips;
    if (const auto* animator = body.GetComponent<Animator>(); animator && animator->Controller) {
        for (const auto& state : animator->Controller->States) clips.push_back(state.Clip.get());
    }
    if (const auto* player = body.GetComponent<ClipAnimation>()) {
        for (const auto& entry : player->Clips) clips.push_back(entry.Clip.get());
    }
    return clips;
}

} // namespace

// The clips address the model's parts by path and quietly skip a path that is not there, so a
// renamed or regrouped part would just stop moving.
TEST(MobModelsTest, EveryAnimatedPathIsInTheModelAndTheWholeModelMoves)
{
    testing_support::GameTestRuntime rt;
    for (const char* kind : KINDS) {
        SCOPED_TRACE(kind);
        GameObject& mob = Instantiate(rt.Runtime().Assets().LoadTemplate(std::string("templates/mobs/") + kind + ".json"));
        Transform* body = mob.GetTransform().Find("Body");
        ASSERT_NE(body, nullptr);
        const std::vector<const AnimationClip*> clips = ClipsOf(body->GetGameObject());
        ASSERT_FALSE(clips.empty());
        for (const AnimationClip* clip : clips) {
            ASSERT_NE(clip, nullptr);
            std::vector<Ref<Transform>> targets;
            clip->ResolveTargets(*body, targets);
            for (size_t i = 0; i < clip->Bindings.size(); ++i)
                EXPECT_NE(targets[i].Get(), nullptr) << clip->Bindings[i].Path << " " << clip->Bindings[i].Property;
        }
        // Every visible part hangs under the group the clips move.
        const Transform* model = body->Find("Mesh");
        ASSERT_NE(model, nullptr);
        std::vector<MeshRenderer*> parts;
        body->GetGameObject().GetComponentsInChildren<MeshRenderer>(parts, true);
        EXPECT_GE(parts.size(), 5u);
        for (const MeshRenderer* part : parts)
            EXPECT_TRUE(part->GetTransform().IsChildOf(*model)) << part->GetGameObject().Name();
    }
}

// The animator starts in its idle state; its first pose must be the model as authored, or
// the idle breath would squash every standing mob.
TEST(MobModelsTest, IdleStartsFromTheAuthoredPose)
{
    testing_support::GameTestRuntime rt;
    for (const char* kind : KINDS) {
        SCOPED_TRACE(kind);
        GameObject& mob = Instantiate(rt.Runtime().Assets().LoadTemplate(std::string("templates/mobs/") + kind + ".json"));
        Transform& body = *mob.GetTransform().Find("Body");
        Transform& model = *body.Find("Mesh");
        const Vec3 position = model.LocalPosition(), scale = model.LocalScale();
        const Quat rotation = model.LocalRotation();
        const auto& controller = *body.GetGameObject().GetComponent<Animator>()->Controller;
        const AnimationClip& idle = *controller.States[controller.FindState(controller.DefaultState)].Clip;
        std::vector<Ref<Transform>> targets;
        idle.ResolveTargets(body, targets);
        idle.Sample(0.0f, targets);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(model.LocalPosition()[axis], position[axis], 1e-4f);
            EXPECT_NEAR(model.LocalScale()[axis], scale[axis], 1e-4f);
        }
        EXPECT_LT(Quat::Angle(model.LocalRotation(), rotation), 0.01f);
    }
}
