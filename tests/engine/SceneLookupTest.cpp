/*
 * Checks that two quick lookups, the main camera and a cached find by type, keep giving correct
 * answers while objects are switched off and on, retagged, destroyed or lost with their scene.
 * Each test is one long sequence on a single runtime, where later steps rely on the state left by
 * earlier ones, so steps cannot be reordered freely. Destroying needs a frame to take effect,
 * while switching, tagging and replacing the scene between frames show at once.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Camera& AddCamera(Scene& scene, const char* name, bool main)
{
    GameObject& object = scene.CreateObject(name);
    // Tagged before the camera is added, so the camera already has its tag when it first comes on.
    if (main) object.SetTag("MainCamera");
    return *object.AddComponent<Camera>();
}

// A component a scene holds one of.
class Registry final : public Component {
    TW_COMPONENT(Registry)
};
TW_REGISTER_COMPONENT(Registry)

} // namespace

// The main camera is looked up among the cameras that are on, not by a walk of the scene; it
// must still be the one a walk finds (the one drawing takes) as cameras come, go and change.
TEST(SceneLookupTest, MainIsTheFirstActiveTaggedCameraInTreeOrderThroughEveryChange)
{
    testing_support::TestRuntime rt;
    Scene& scene = rt.Scene();
    EXPECT_EQ(Camera::Main(), nullptr);
    AddCamera(scene, "Side", false);
    EXPECT_EQ(Camera::Main(), nullptr) << "untagged";
    Camera& a = AddCamera(scene, "A", true);
    EXPECT_EQ(Camera::Main(), &a);

    a.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "object switched off";
    a.GetGameObject().SetActive(true);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "component switched off";
    a.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &a);

    Camera& b = AddCamera(scene, "B", true);
    EXPECT_EQ(Camera::Main(), &a) << "two main cameras: the first in the tree";
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b);
    a.SetEnabled(true); // now on after b, still first in the tree
    EXPECT_EQ(Camera::Main(), &a);

    // Only the tag changes here, with no switching off or on, so the lookup has to read the
    // current tag and not one remembered from when the camera came on.
    a.GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), &b);
    Ref<Camera> gone(&b);
    Destroy(b.GetGameObject());
    rt.Frames(1);
    ASSERT_FALSE(gone);
    EXPECT_EQ(Camera::Main(), nullptr);

    // Makes a the main camera again before the scene is left. Without this the nullptr expected
    // below would prove nothing, since no tagged camera would have existed anyway.
    a.GetGameObject().SetTag("MainCamera");
    // From here on scene and a refer to things that are gone and must not be used.
    Scene& next = rt.Runtime().Scenes().CreateEmptyScene("Next");
    EXPECT_EQ(Camera::Main(), nullptr) << "the old scene's camera is gone with it";
    Camera& c = AddCamera(next, "C", true);
    EXPECT_EQ(Camera::Main(), &c);
}

TEST(SceneLookupTest, ACachedFindGivesWhatAFreshFindWouldAsItsObjectGoesAndComes)
{
    testing_support::TestRuntime rt;
    // Holds the last answer between calls; each call below passes the same Ref.
    Ref<Registry> kept;
    EXPECT_EQ(FindObjectOfTypeCached(kept), nullptr);
    GameObject& first = rt.Scene().CreateObject("First");
    Registry& one = *first.AddComponent<Registry>();
    EXPECT_EQ(FindObjectOfTypeCached(kept), &one) << "none found before: searched again";

    GameObject& second = rt.Scene().CreateObject("Second");
    Registry& other = *second.AddComponent<Registry>();
    // The kept object still exists but is inactive, so the cached find must check more than
    // whether the Ref is valid.
    first.SetActive(false);
    EXPECT_EQ(FindObjectOfTypeCached(kept), &other) << "switched off: not given";
    first.SetActive(true);
    // First is active again, yet it does not displace the kept answer, which is still active.
    EXPECT_EQ(FindObjectOfTypeCached(kept), &other) << "kept while it lasts";
    Destroy(second);
    rt.Frames(1);
    // The destroyed object empties the Ref, and the new search finds the one that remains.
    EXPECT_EQ(FindObjectOfTypeCached(kept), &one);

    Scene& next = rt.Runtime().Scenes().CreateEmptyScene("Next");
    EXPECT_EQ(FindObjectOfTypeCached(kept), nullptr) << "the old scene's is gone with it";
    Registry& fresh = *next.CreateObject("Fresh").AddComponent<Registry>();
    EXPECT_EQ(FindObjectOfTypeCached(kept), &fresh);
}
