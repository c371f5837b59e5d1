#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;

// World placements are kept between calls; whatever changes the tree or a placement above an
// object must show in its world values at once.

namespace {

// The world matrix worked out from the local values up the chain, with no keeping.
Mat4 FromScratch(const Transform& t)
{
    const Mat4 local = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? FromScratch(*t.Parent()) * local : local;
}

void ExpectFresh(const Transform& t, const char* what)
{
    SCOPED_TRACE(what);
    const Mat4 fresh = FromScratch(t);
    const Mat4 kept = t.LocalToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept.m[c][r], fresh.m[c][r], 1e-4f) << c << ", " << r;
    EXPECT_NEAR((t.Position() - fresh.Translation()).Magnitude(), 0.0f, 1e-4f);
}

// Reparents its object under another in its Update, between other objects' reads.
class Mover final : public Component {
    TW_COMPONENT(Mover)

public:
    Transform* NewParent = nullptr;

private:
    void Update() override
    {
        if (NewParent) GetTransform().SetParent(NewParent, false);
        NewParent = nullptr;
    }
};

TW_REGISTER_COMPONENT(Mover)

} // namespace

TEST(TransformCacheTest, WorldValuesFollowEveryChangeAboveAnObject)
{
    testing_support::TestRuntime rt;
    Scene& scene = rt.Scene();
    GameObject& root = scene.CreateObject("root");
    GameObject& middle = scene.CreateObject("middle", &root.GetTransform());
    GameObject& leaf = scene.CreateObject("leaf", &middle.GetTransform());
    GameObject& other = scene.CreateObject("other");
    leaf.GetTransform().SetLocalPosition({1, 2, 3});
    middle.GetTransform().SetLocalEulerAngles({0, 90, 0});
    ExpectFresh(leaf.GetTransform(), "first read");

    root.GetTransform().SetLocalPosition({5, 0, 0});
    ExpectFresh(leaf.GetTransform(), "the grandparent moved");
    root.GetTransform().SetLocalScale({2, 2, 2});
    ExpectFresh(leaf.GetTransform(), "the grandparent grew");
    other.GetTransform().SetLocalPosition({0, 7, 0});
    other.GetTransform().SetLocalEulerAngles({30, 0, 0});
    middle.GetTransform().SetParent(&other.GetTransform(), false);
    ExpectFresh(leaf.GetTransform(), "the parent reparented keeping its local place");
    const Vec3 before = leaf.GetTransform().Position();
    middle.GetTransform().SetParent(&root.GetTransform(), true);
    ExpectFresh(leaf.GetTransform(), "the parent reparented keeping its world place");
    EXPECT_NEAR((leaf.GetTransform().Position() - before).Magnitude(), 0.0f, 1e-4f);
    leaf.GetTransform().SetPosition({-1, -1, -1});
    ExpectFresh(leaf.GetTransform(), "set in world space");

    // A copy starts from its original's local values, under a new parent.
    GameObject& copy = scene.Instantiate(middle, &other.GetTransform());
    ExpectFresh(copy.GetTransform().GetChild(0)->GetGameObject().GetTransform(), "a copy's child");

    // A callback reparents during a frame; an object that outlives its destroyed parent by
    // being moved out keeps a right placement.
    auto* mover = leaf.AddComponent<Mover>();
    mover->NewParent = &other.GetTransform();
    rt.Frames(1);
    ExpectFresh(leaf.GetTransform(), "reparented in Update");
    GameObject& doomed = scene.CreateObject("doomed", &other.GetTransform());
    doomed.GetTransform().SetLocalPosition({0, 0, 9});
    GameObject& survivor = scene.CreateObject("survivor", &doomed.GetTransform());
    ExpectFresh(survivor.GetTransform(), "under the doomed parent");
    engine::Destroy(doomed);
    survivor.GetTransform().SetParent(&root.GetTransform(), false);
    rt.Frames(1);
    ExpectFresh(survivor.GetTransform(), "moved out from under a destroyed parent");
}
