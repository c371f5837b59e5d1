/*
 * Checks that what a component lists in Reflect is enough to copy it, to fill it from JSON and to
 * say where a file is wrong. Sample carries the fields, and its counters show which object was
 * woken or called. The loading tests write files into a temporary directory, let an AssetDatabase
 * build a Scene from them, then read the components back or compare the text of the LoadError.
 * Files have to be written before the load that reads them. References get the closest look: after
 * a copy or a load they must point at the right object, be it in the new tree, outside it or in a
 * template.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/EventList.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

enum class Kind : int32_t { NONE = 0, WALKING = 1, FLYING = 2 };
// The parameter is unnamed and unused: its type alone picks the table for Kind. Files give the
// names on the left, and an unknown one such as "SWIMMING" is answered with the names in this
// order.
[[maybe_unused]] const EnumTable& ReflectEnum(Kind*)
{
    static const EnumTable table{{"NONE", 0}, {"WALKING", 1}, {"FLYING", 2}};
    return table;
}

// A plain struct, not a component, held by value in Sample's list. Its own Reflect lets copying
// and loading reach inside each element, so a reference in a wave is redirected like any other and
// an error can name a place such as _waves/0/Extra.
struct Wave {
    float Duration = 0;
    int32_t Count = 0;
    Ref<GameObject> Prefab;
    void Reflect(Fields& f)
    {
        f("WaveDuration", Duration);
        f("CountMobs", Count);
        f("MobPrefab", Prefab);
    }
};

// Has fields of many kinds, from plain numbers to references, lists, nested structs and event
// calls, so that one component takes them all through copying and loading.
class Sample : public Component {
    TW_COMPONENT(Sample)
public:
    int32_t Number = 0;
    float Speed = 0;
    std::string Text;
    Vec3 Offset;
    Rgba Colour;
    Kind Type = Kind::NONE;
    LayerMask Mask;
    Ref<GameObject> Target;
    Ref<Sample> Peer;
    std::vector<int32_t> Numbers;
    std::vector<Wave> Waves;
    EventList OnFired;
    // The two counters are not listed in Reflect, so a copy does not take them over: they start at
    // 0 and count only the calls made on that very object.
    int32_t Awakened = 0;
    int32_t Hits = 0;

    // These strings are the keys a file uses, and they differ from the member names. A key that is
    // not listed, such as "_nuber", is an error and is not skipped.
    void Reflect(Fields& f) override
    {
        f("_number", Number);
        f("_speed", Speed);
        f("_text", Text);
        f("_offset", Offset);
        f("_colour", Colour);
        f("_type", Type);
        f("_mask", Mask);
        f("_target", Target);
        f("_peer", Peer);
        f("_numbers", Numbers);
        f("_waves", Waves);
        f("OnFired", OnFired);
    }
    void Awake() override { ++Awakened; }
    void Hit() { ++Hits; }
    void HitBy(int32_t n) { Hits += n; }
    // Makes methods callable by name from an EventList. Hit takes nothing, while HitBy receives
    // the "arg" of the call. A name that is not in this table is refused when the file loads,
    // before anything is invoked.
    static void Methods(MethodTable& m)
    {
        m("Hit", &Sample::Hit);
        m("HitBy", &Sample::HitBy);
    }
};
TW_REGISTER_COMPONENT(Sample)

class ReflectTest : public ::testing::Test {
protected:
    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

TEST_F(ReflectTest, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopies)
{
    Scene& scene = rt.Scene();
    GameObject& outside = scene.CreateObject("outside");
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root.GetTransform());
    auto& a = *root.AddComponent<Sample>();
    auto& b = *child.AddComponent<Sample>();
    a.Number = 7;
    a.Text = "seven";
    a.Type = Kind::FLYING;
    a.Numbers = {1, 2, 3};
    a.Mask = LayerMask{0x5u};
    a.Target = &child;       // inside the copied tree
    a.Peer = &b;             // inside
    // One wave points outside the copied tree and the other inside it, so the same list must keep
    // its first reference and redirect its second.
    a.Waves = {{8.0f, 4, &outside}, {2.0f, 1, &child}};
    // The call names an object and, as text, a component and a method. Copying has to redirect the
    // object, or the copy would go on calling the original child.
    a.OnFired.Calls.push_back({&child, "Sample", "Hit", {}});
    b.Target = &outside;     // outside: kept

    GameObject& copy = Instantiate(root);
    auto& ca = *copy.GetComponent<Sample>();
    GameObject& copyChild = copy.GetTransform().GetChild(0)->GetGameObject();
    auto& cb = *copyChild.GetComponent<Sample>();
    EXPECT_EQ(ca.Number, 7);
    EXPECT_EQ(ca.Text, "seven");
    EXPECT_EQ(ca.Type, Kind::FLYING);
    EXPECT_EQ(ca.Numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(ca.Mask, a.Mask) << "a mask of named bits is copied as its bits";
    EXPECT_EQ(ca.Target.Get(), &copyChild);
    EXPECT_EQ(ca.Peer.Get(), &cb);
    ASSERT_EQ(ca.Waves.size(), 2u);
    EXPECT_EQ(ca.Waves[0].Prefab.Get(), &outside);
    EXPECT_EQ(ca.Waves[1].Prefab.Get(), &copyChild);
    EXPECT_EQ(cb.Target.Get(), &outside);
    EXPECT_EQ(ca.Awakened, 1) << "Awake runs on the copy before Instantiate returns";
    // The call must land on the copied child: its Hits goes from 0 to 1 while the original child
    // stays at 0.
    ca.OnFired.Invoke();
    EXPECT_EQ(cb.Hits, 1);
    EXPECT_EQ(b.Hits, 0);
}

TEST_F(ReflectTest, SceneFileBuildsObjectsAndResolvesReferencesAndTemplates)
{
    dir.Write("templates/Mob.json", R"({"root": {"name": "Mob", "layer": "Mob", "components": [
        {"type": "Sample", "fields": {"_number": 3, "_speed": 1.5}}]}})");
    // "_peer" and the event call use id 10, an object that comes later in the file, so references
    // can only be resolved once the objects exist. Id 10 is a game object, yet "_peer" ends at its
    // Sample, as the field's type asks. "_target" starts at object 1 and follows the path to its
    // child "muzzle".
    dir.Write("scenes/S.json", R"({"objects": [
      {"id": 1, "name": "spawner", "position": [1, 2, 3], "components": [
        {"type": "Sample", "id": 2, "fields": {
          "_text": "hello", "_offset": [0, 1, 0], "_colour": [1, 0.5, 0], "_type": "WALKING",
          "_mask": ["Mob", "Player"], "_target": {"id": 1, "path": "muzzle"}, "_peer": 10,
          "_waves": [{"WaveDuration": 8, "CountMobs": 4, "MobPrefab": "templates/Mob.json"}],
          "OnFired": [{"target": 10, "component": "Sample", "method": "HitBy", "arg": 5}]}}],
        "children": [{"name": "muzzle"}]},
      {"template": "templates/Mob.json", "id": 10, "name": "placed", "active": false,
       "overrides": [{"type": "Sample", "fields": {"_number": 9}}]}
    ]})");
    AssetDatabase assets(dir.Path());
    Scene& scene = rt.Scene();
    assets.LoadSceneFile(scene, "scenes/S.json");
    GameObject* spawner = scene.FindObject("spawner");
    ASSERT_NE(spawner, nullptr);
    auto& s = *spawner->GetComponent<Sample>();
    EXPECT_EQ(s.Text, "hello");
    EXPECT_EQ(s.Type, Kind::WALKING);
    // The file gives three numbers; alpha is filled in as 1.
    EXPECT_EQ(s.Colour, Rgba(1, 0.5f, 0, 1));
    EXPECT_TRUE(s.Mask.Contains(12));
    EXPECT_EQ(s.Target->Name(), "muzzle");
    EXPECT_EQ(spawner->GetTransform().Position(), Vec3(1, 2, 3));
    GameObject* placed = scene.FindObject("placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(s.Peer.Get(), placed->GetComponent<Sample>());
    // The override names "_number" alone, so 9 replaces the template's 3 and the speed of 1.5
    // comes through unchanged.
    EXPECT_EQ(placed->GetComponent<Sample>()->Number, 9) << "override on top of the template's value";
    EXPECT_EQ(placed->GetComponent<Sample>()->Speed, 1.5f);
    EXPECT_EQ(placed->GetComponent<Sample>()->Awakened, 0) << "inactive objects do not wake";
    ASSERT_EQ(s.Waves.size(), 1u);
    // Loading the path again must give the very object the wave refers to, not a second template.
    GameObject& mobTemplate = assets.LoadTemplate("templates/Mob.json");
    EXPECT_EQ(s.Waves[0].Prefab.Get(), &mobTemplate);
    EXPECT_EQ(mobTemplate.GetComponent<Sample>()->Awakened, 0) << "templates never run";
    EXPECT_EQ(s.Awakened, 1);
    // Invokes HitBy with 5 on the placed object, which is called although it is inactive.
    s.OnFired.Invoke();
    EXPECT_EQ(placed->GetComponent<Sample>()->Hits, 5);
}

TEST_F(ReflectTest, AnOverrideAddsObjectsUnderAPartOfATemplatesCopy)
{
    dir.Write("templates/Body.json", R"({"root": {"name": "Body", "children": [{"name": "Torso", "children": [
        {"name": "Head", "components": [{"type": "Sample", "fields": {"_number": 1}}]}]}]}})");
    // Knight is built on Body's copy: the first override changes the head's number from 1 to 2,
    // the second hangs a new object below the head. Plume refers to itself by id 5, a reference
    // that must survive both the load and the copy.
    dir.Write("templates/Knight.json", R"({"root": {"template": "templates/Body.json", "name": "Knight", "overrides": [
        {"path": "Torso/Head", "type": "Sample", "fields": {"_number": 2}},
        {"path": "Torso/Head", "children": [{"name": "Plume", "id": 5, "components": [
            {"type": "Sample", "fields": {"_target": {"id": 5}}}]}]}]}})");
    AssetDatabase assets(dir.Path());
    GameObject& copy = Instantiate(assets.LoadTemplate("templates/Knight.json"));
    const Transform* plume = copy.GetTransform().Find("Torso/Head/Plume");
    ASSERT_NE(plume, nullptr);
    // Compares with the plume of this copy; a reference left at the template's plume would fail
    // here.
    EXPECT_EQ(plume->GetGameObject().GetComponent<Sample>()->Target.Get(), &plume->GetGameObject());
    EXPECT_EQ(copy.GetTransform().Find("Torso/Head")->GetGameObject().GetComponent<Sample>()->Number, 2);
    EXPECT_EQ(assets.LoadTemplate("templates/Body.json").GetTransform().Find("Torso/Head/Plume"), nullptr)
        << "the template itself keeps its parts";

    const std::pair<const char*, const char*> bad[] = {
        {R"({"path": "Torso/Neck", "children": []})", "/objects/0/overrides/0/path: no child at \"Torso/Neck\""},
        {R"({"path": "Torso"})", "/objects/0/overrides/0: an override needs"},
        {R"({"path": "Torso", "children": {}})", "/objects/0/overrides/0/children: expected an array of objects"},
    };
    for (const auto& [item, expected] : bad) {
        dir.Write("scenes/Bad.json", std::string(R"({"objects": [{"template": "templates/Body.json", "overrides": [)") + item + "]}]}");
        // A load that fails may stop partway, so each item gets a new scene, unloaded at the end
        // of the pass. The database is shared, as Body.json does not change between items.
        Scene scene("Bad", -1, true);
        try {
            assets.LoadSceneFile(scene, "scenes/Bad.json");
            ADD_FAILURE() << "no error for " << item;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
        scene.Unload();
    }
}

TEST_F(ReflectTest, LoadErrorsNameFilePlaceAndProblem)
{
    struct Case {
        const char* Body;
        const char* Expected;
    };
    // The place is the path of keys and indexes from the top of the file, so _waves/0/Extra is the
    // key Extra in the first wave. The last body is cut off and never becomes a document, so its
    // place is only "/".
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Sample", "fields": {"_nuber": 1}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/_nuber: unknown field \"_nuber\""},
        {R"({"objects": [{"components": [{"type": "Sample", "fields": {"_number": 1.5}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/_number: expected a whole number"},
        {R"({"objects": [{"components": [{"type": "Sample", "fields": {"_peer": 42}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/_peer: reference to nothing: no object or component with id 42"},
        {R"({"objects": [{"components": [{"type": "Sample", "fields": {"_target": "../outside.json"}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/_target: asset path \"../outside.json\" leaves assets/"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: /objects/0/components/0/type: no component type named \"Nope\""},
        {R"({"objects": [{"components": [{"type": "Sample", "fields": {"_type": "SWIMMING"}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/_type: expected one of NONE, WALKING, FLYING"},
        {R"({"objects": [{"components": [{"type": "Sample", "fields": {"_waves": [{"CountMobs": 1, "Extra": 2}]}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/_waves/0/Extra: unknown field \"Extra\""},
        {R"({"objects": [{"id": 1, "components": [{"type": "Sample", "fields": {"OnFired": [
            {"target": 1, "component": "Sample", "method": "Missing"}]}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/OnFired/0/method: Sample has no callable method \"Missing\""},
        {R"({"objects": [{"layer": "Nowhere"}]})", "scenes/Bad.json: /objects/0/layer: no such layer: \"Nowhere\""},
        {R"({"objects": [)", "scenes/Bad.json: /: not valid JSON"},
    };
    for (const Case& c : cases) {
        dir.Write("scenes/Bad.json", c.Body);
        AssetDatabase assets(dir.Path());
        Scene scene("Bad", -1, true);
        try {
            assets.LoadSceneFile(scene, "scenes/Bad.json");
            ADD_FAILURE() << "no error for " << c.Body;
        } catch (const LoadError& e) {
            // Only the start is compared, so a message may add detail after the expected text; one
            // that is shorter fails.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Expected).size()), c.Expected) << c.Body;
        }
        scene.Unload();
    }
}
