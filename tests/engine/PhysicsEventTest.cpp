#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

// A contact handler may change the bodies and colliders of the pair it hears about: the
// other side still hears the same events with intact contacts, and a change that keeps the
// two overlapping keeps their overlap going.

namespace {

enum class Event { Enter, Stay, Exit, Collide };
enum class Mutation { Kinematic, Layer, Trigger, Size, Material, Disable };

const char* NameOf(Event e)
{
    static const char* names[] = {"enter", "stay", "exit", "collide"};
    return names[static_cast<int>(e)];
}

const char* NameOf(Mutation m)
{
    static const char* names[] = {"kinematic", "layer", "trigger", "size", "material", "enable"};
    return names[static_cast<int>(m)];
}

// Records what it hears; on the first event of one kind it changes the other side.
class EventProbe : public Component {
    TW_COMPONENT(EventProbe)
public:
    std::vector<std::string> Heard;
    std::vector<Collision> Collisions;
    std::optional<Event> ActOn;
    Mutation Act = Mutation::Kinematic;
    Ref<Collider> Other;

    void OnTriggerEnter(Collider&) override { Hear(Event::Enter); }
    void OnTriggerStay(Collider&) override { Hear(Event::Stay); }
    void OnTriggerExit(Collider&) override { Hear(Event::Exit); }
    void OnCollisionEnter(const Collision& collision) override
    {
        Collisions.push_back(collision);
        Hear(Event::Collide);
    }

private:
    void Hear(Event e)
    {
        Heard.push_back(NameOf(e));
        if (ActOn != e || _done) return;
        _done = true;
        Collider& other = *Other;
        switch (Act) {
        case Mutation::Kinematic: {
            Rigidbody& body = *other.AttachedRigidbody();
            body.SetKinematic(!body.IsKinematic());
            break;
        }
        case Mutation::Layer: other.GetGameObject().SetLayer(Layers::NameToLayer("Player")); break;
        case Mutation::Trigger: other.SetTrigger(!other.IsTrigger()); break;
        case Mutation::Size: {
            auto& sphere = static_cast<SphereCollider&>(other);
            sphere.SetRadius(sphere.Radius() * 1.5f);
            break;
        }
        case Mutation::Material: other.SetMaterial(std::make_shared<PhysicsMaterial>()); break;
        case Mutation::Disable: other.SetEnabled(false); break;
        }
    }
    bool _done = false;
};
TW_REGISTER_COMPONENT(EventProbe)

// Overrides no contact callback, so the world passes it by.
class Deaf : public Component {
    TW_COMPONENT(Deaf)
};
TW_REGISTER_COMPONENT(Deaf)

// Not registered itself: it reports Deaf's type, yet it hears.
class UnregisteredListener : public Deaf {
public:
    int Stays = 0;
    void OnTriggerStay(Collider&) override { ++Stays; }
};

const Mutation MUTATIONS[] = {Mutation::Kinematic, Mutation::Layer, Mutation::Trigger,
                              Mutation::Size,      Mutation::Material, Mutation::Disable};

// One overlap as a side hears it: an enter, stays, an exit; nothing before or after.
void ExpectOneOverlap(const std::vector<std::string>& heard, bool stays)
{
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "enter");
    EXPECT_EQ(heard.back(), "exit");
    for (size_t i = 1; i + 1 < heard.size(); ++i) {
        EXPECT_EQ(heard[i], "stay") << "at " << i;
    }
    if (!stays) {
        EXPECT_EQ(heard.size(), 2u);
    }
}

} // namespace

TEST(PhysicsEventTest, ATriggerHandlerMayChangeTheOtherSide)
{
    testing_support::TestRuntime rt;
    for (const Event event : {Event::Enter, Event::Stay, Event::Exit}) {
        for (const Mutation mutation : MUTATIONS) {
            SCOPED_TRACE(std::string(NameOf(mutation)) + " changed in " + NameOf(event));
            Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Triggers");
            // The zone was made first, so it hears each event of the pair first.
            GameObject& zone = scene.CreateObject("zone");
            zone.AddComponent<BoxCollider>()->SetTrigger(true);
            zone.GetComponent<BoxCollider>()->SetSize({2, 2, 2});
            auto& zoneLog = *zone.AddComponent<EventProbe>();
            GameObject& mover = scene.CreateObject("mover");
            mover.GetTransform().SetPosition({5, 0, 0});
            auto* body = mover.AddComponent<Rigidbody>();
            body->SetKinematic(true);
            body->SetUseGravity(false);
            auto* sphere = mover.AddComponent<SphereCollider>();
            auto& moverLog = *mover.AddComponent<EventProbe>();
            zoneLog.ActOn = event;
            zoneLog.Act = mutation;
            zoneLog.Other = sphere;

            rt.Frames(1, 0.02f);
            mover.GetTransform().SetPosition({0, 0, 0});
            rt.Frames(4, 0.02f);
            mover.GetTransform().SetPosition({5, 0, 0});
            rt.Frames(4, 0.02f);

            EXPECT_EQ(moverLog.Heard, zoneLog.Heard) << "both sides hear the same";
            // Switching the collider off ends the overlap after the events of that step;
            // every other change keeps the two overlapping until the mover leaves.
            const bool stays = !(mutation == Mutation::Disable && event == Event::Enter);
            ExpectOneOverlap(zoneLog.Heard, stays);
            ExpectOneOverlap(moverLog.Heard, stays);
        }
    }
}

TEST(PhysicsEventTest, ACollisionHandlerMayChangeTheOtherSide)
{
    testing_support::TestRuntime rt;
    for (const Mutation mutation : MUTATIONS) {
        SCOPED_TRACE(std::string(NameOf(mutation)) + " changed in collide");
        Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Collisions");
        GameObject& ground = scene.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.GetTransform().SetLocalScale({10, 1, 10});
        ground.AddComponent<BoxCollider>();
        auto& groundLog = *ground.AddComponent<EventProbe>();
        GameObject& ball = scene.CreateObject("ball");
        ball.GetTransform().SetPosition({0, 1, 0});
        ball.AddComponent<Rigidbody>();
        auto* sphere = ball.AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        auto& ballLog = *ball.AddComponent<EventProbe>();
        groundLog.ActOn = Event::Collide;
        groundLog.Act = mutation;
        groundLog.Other = sphere;

        for (int i = 0; i < 90 && groundLog.Collisions.empty(); ++i) rt.Frames(1, 0.02f);
        ASSERT_EQ(groundLog.Collisions.size(), 1u);
        // The ball hears the contact of that same step, with its own copy of the contact
        // points, whatever the ground's handler did to it first.
        ASSERT_EQ(ballLog.Collisions.size(), 1u);
        ASSERT_GT(ballLog.Collisions[0].ContactCount(), 0u);
        EXPECT_GT(ballLog.Collisions[0].GetContact(0).Normal.y, 0.9f);
        EXPECT_EQ(&ballLog.Collisions[0].OtherObject(), &ground);
        EXPECT_GT(groundLog.Collisions[0].ContactCount(), 0u);
        rt.Frames(30, 0.02f);
    }
}

TEST(PhysicsEventTest, EveryComponentThatOverridesACallbackHearsItAndOnlyWhileItIsThere)
{
    testing_support::TestRuntime rt;
    Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Listeners");
    GameObject& zone = scene.CreateObject("zone");
    zone.AddComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<Deaf>();
    auto& unregistered = *zone.AddComponent<UnregisteredListener>();
    GameObject& mover = scene.CreateObject("mover");
    auto* body = mover.AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    mover.AddComponent<SphereCollider>();
    mover.AddComponent<Deaf>();

    rt.Frames(3, 0.02f);
    EXPECT_EQ(unregistered.Stays, 2) << "a subclass of a deaf type that did not register hears";
    // The mover had no one to tell; one that joins it hears from the next step on.
    auto* late = mover.AddComponent<EventProbe>();
    rt.Frames(2, 0.02f);
    EXPECT_EQ(late->Heard, (std::vector<std::string>{"stay", "stay"}));
    const Ref<Component> gone = late;
    scene.Destroy(*late);
    rt.Frames(2, 0.02f);
    EXPECT_FALSE(gone) << "the listener left, and the stays go on without it";
    EXPECT_EQ(unregistered.Stays, 6);
}
