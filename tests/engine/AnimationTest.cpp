/*
 * Checks that a playing clip copes with the loss of one of the objects it moves. SwingClip()
 * builds a clip with two targets, and Play() starts it through either of the engine's two players,
 * so that one test body covers both. The test lets the clip run, destroys one target, runs on and
 * then looks at the other. Clip and controller are built in code, so their OnLoaded() is called by
 * hand once their data is filled in.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// A looping second of the children "arm" and "leg" moving along x from 0 to 1.
std::shared_ptr<AnimationClip> SwingClip()
{
    auto clip = std::make_shared<AnimationClip>();
    clip->Length = 1.0f;
    clip->Loop = true;
    for (const char* child : {"arm", "leg"}) {
        // One binding per child, found by its name below the animated body. The curve goes from
        // value 0 at time 0 to value 1 at time 1, the whole length of the clip.
        AnimationClip::Binding binding;
        binding.Path = child;
        binding.Property = "localPosition.x";
        binding.Values = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        clip->Bindings.push_back(binding);
    }
    clip->OnLoaded();
    return clip;
}

// Plays the clip on `body` through a clip player or an animator.
void Play(GameObject& body, bool animator, const std::shared_ptr<AnimationClip>& clip)
{
    if (animator) {
        auto controller = std::make_shared<AnimatorController>();
        controller->States.push_back({"Swing", clip, 1.0f});
        controller->DefaultState = "Swing";
        controller->OnLoaded();
        // The body is inactive while the animator is added, because the controller can only be set
        // after AddComponent() returns. Activating the body afterwards lets the animator start
        // with its controller in place.
        body.SetActive(false);
        body.AddComponent<Animator>()->Controller = controller;
        body.SetActive(true);
    } else {
        auto* player = body.AddComponent<ClipAnimation>();
        player->Clips.push_back({"Swing", clip, 1.0f});
        player->Play("Swing");
    }
}

} // namespace

TEST(AnimationTest, DestroyingAnAnimatedChildWhileItsClipPlaysIsSafe)
{
    testing_support::TestRuntime rt;
    for (const bool animator : {false, true}) {
        SCOPED_TRACE(animator ? "animator" : "clip player");
        Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Anim");
        GameObject& body = scene.CreateObject("body");
        GameObject& arm = scene.CreateObject("arm", &body.GetTransform());
        const Transform& leg = scene.CreateObject("leg", &body.GetTransform()).GetTransform();
        Play(body, animator, SwingClip());
        rt.Frames(15);
        EXPECT_GT(arm.GetTransform().LocalPosition().x, 0.1f) << "the clip moves the arm";

        Destroy(arm);
        // `arm` must not be used from here on, as its object goes away during these frames.
        rt.Frames(20); // the clip goes on playing after one of its targets is gone
        const float before = leg.LocalPosition().x;
        rt.Frames(10);
        // The clip loops, so x can have jumped back towards 0 in the meantime. The check therefore
        // asks for a different value and not for a larger one.
        EXPECT_NE(leg.LocalPosition().x, before) << "the other target still moves";
        // One child left shows that the arm was really removed and that the clip ran without it.
        EXPECT_EQ(body.GetTransform().ChildCount(), 1u);
    }
}
