// What every loader refuses whatever the field: numbers that do not fit, layers that do not
// exist, nesting and sizes past the documented limits, and the rules fields declare. Each
// refusal is one printable line naming the file and the place.
#include "engine/platform/InputScript.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Scene.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Declares a field for each kind of rule the tests break: Min, Above, Range, MaxCount and
// Required. Mask and Cell declare no rule, so a bad value there is refused by the check that comes
// with the type. The defaults keep within the rules, so a file that gives nothing but the target
// loads.
class Ruled : public Component {
    TW_COMPONENT(Ruled)
public:
    float Speed = 1.0f;
    float Duration = 1.0f;
    int32_t Count = 0;
    Vec3 Size{1.0f, 1.0f, 1.0f};
    std::vector<int32_t> Items;
    LayerMask Mask;
    Vec2i Cell;
    Ref<GameObject> Target;

    // Min lets the bound itself through and Above does not: a speed of 0 loads, a duration of 0 is
    // refused. On a Vec3 the rule holds part by part, so [1, -2, 1] is refused with y named.
    void Reflect(Fields& f) override
    {
        f("speed", Speed).Min(0);
        f("duration", Duration).Above(0);
        f("count", Count).Range(0, 1000);
        f("size", Size).Min(0);
        f("items", Items).MaxCount(3);
        f("mask", Mask);
        f("cell", Cell);
        // A file that leaves this key out is refused, which is why RuledScene writes a target into
        // every body.
        f("target", Target).Required();
    }
};
TW_REGISTER_COMPONENT(Ruled)

// A scene of one object with a Ruled component whose target is itself, with `fields` added.
std::string RuledScene(const std::string& fields)
{
    // The comma goes in only when there is more to add, as JSON allows none after the last member:
    // "speed": 0 gives {"target": 1, "speed": 0}, and an empty string gives {"target": 1}.
    return R"({"objects": [{"id": 1, "components": [{"type": "Ruled", "fields": {"target": 1)" +
           (fields.empty() ? "" : ", " + fields) + "}}]}]}";
}

// Wraps `inner` in `levels` pairs, so Nested("[", "", "]", 2) is [[]]. With objects, the innermost
// counts as well: 63 wrappers around {} make a tree 64 objects deep.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

class LoadLimitsTest : public ::testing::Test {
protected:
    // The message of loading `body` as scenes/Bad.json, or "" when it loads.
    std::string SceneError(const std::string& body)
    {
        dir.Write("scenes/Bad.json", body);
        // The database and the scene last for one call, so a template loaded for one body cannot
        // answer for the next.
        AssetDatabase assets(dir.Path());
        Scene scene("Bad", -1, false);
        try {
            assets.LoadSceneFile(scene, "scenes/Bad.json");
        } catch (const LoadError& e) {
            // Only a LoadError becomes text; another exception leaves this method and fails the
            // test.
            return e.what();
        }
        return "";
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

TEST_F(LoadLimitsTest, NumbersLayersAndRulesAreCheckedWhereverTheyAre)
{
    struct Case {
        std::string Body;
        std::string Expected;
    };
    const std::string fields = "scenes/Bad.json: /objects/0/components/0/fields/";
    // An empty Expected means the body must load; the second case sits on the bounds with speed 0,
    // count 1000 and three items. The big whole numbers must be checked before they are narrowed:
    // 4294967304 is 2^32 + 8, whose low 32 bits are 8 and would pass for a layer, and the low 32
    // bits of 18446744073709551615 read as -1. 1e39 fits a double but not a float, which ends near
    // 3.4e38.
    const Case cases[] = {
        {RuledScene(""), ""},
        {RuledScene(R"("speed": 0, "duration": 0.5, "count": 1000, "size": [0, 2, 3], "items": [1, 2, 3])"), ""},
        // Generic: finite as a float, 32-bit whole numbers, the 32 layers.
        {RuledScene(R"("speed": 1e39)"), fields + "speed: the number 1e+39 is outside the range of a float"},
        {RuledScene(R"("count": 18446744073709551615)"), fields + "count: the whole number 18446744073709551615 is outside the 32-bit range"},
        {RuledScene(R"("cell": [4294967304, 0])"), fields + "cell/0: the whole number 4294967304 is outside the 32-bit range"},
        {RuledScene(R"("mask": 4294967304)"), fields + "mask: a bit mask of the 32 layers is at most 4294967295"},
        {RuledScene(R"("mask": [4294967304])"), fields + "mask/0: no such layer: 4294967304"},
        {R"({"objects": [{"layer": 4294967304}]})", "scenes/Bad.json: /objects/0/layer: no such layer: 4294967304"},
        {R"({"objects": [{"position": [0, 1e39, 0]}]})", "scenes/Bad.json: /objects/0/position/1: the number 1e+39 is outside the range of a float"},
        // Declared by the field.
        {RuledScene(R"("speed": -0.5)"), fields + "speed: must be 0 or more, not -0.5"},
        {RuledScene(R"("duration": 0)"), fields + "duration: must be above 0, not 0"},
        {RuledScene(R"("count": 536870912)"), fields + "count: must be 0 to 1000, not 536870912"},
        {RuledScene(R"("size": [1, -2, 1])"), fields + "size: y must be 0 or more, not -2"},
        {RuledScene(R"("items": [1, 2, 3, 4])"), fields + "items: holds 4 elements; at most 3 are allowed"},
        {R"({"objects": [{"components": [{"type": "Ruled"}]}]})",
         fields + "target: required: a reference to an object"},
        // What a file holds is printed escaped.
        {"{\"objects\": [{\"\\u001b[31mred\\u009b\": 1}]}", "scenes/Bad.json: /objects/0/\\x1b[31mred\\u009b: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        const std::string error = SceneError(c.Body);
        // Expected is compared as a prefix, so a message may go on after it. An empty prefix would
        // match any message, so the bodies that must load need a comparison of their own.
        if (c.Expected.empty()) EXPECT_EQ(error, "");
        else EXPECT_EQ(error.substr(0, c.Expected.size()), c.Expected);
    }
}

// Each "children" wrapper adds one object level but two JSON levels, an object and an array. So
// 300 wrappers pass the 256 levels of JSON, while 64 wrappers stay near 130 and meet the limit on
// object trees instead.
TEST_F(LoadLimitsTest, NestingAndSizesPastTheLimitsAreRefused)
{
    // JSON nested too deep, whether objects or a value; loading, the message and freeing the
    // document must all survive it.
    EXPECT_EQ(SceneError(R"({"objects": [)" + Nested(R"({"children": [)", "{}", "]}", 300) + "]}")
                  .substr(0, 29),
              "scenes/Bad.json: /objects/0/c");
    EXPECT_NE(SceneError(R"({"objects": [{"layer": )" + Nested("[", "", "]", 100000) + "}]}").find("nest deeper than 256 levels"),
              std::string::npos);
    // Object trees: 64 levels, a template's own levels counted where it is placed.
    EXPECT_EQ(SceneError(R"({"objects": [)" + Nested(R"({"children": [)", "{}", "]}", 63) + "]}"), "");
    // 64 wrappers and the innermost {} make 65 levels, one more than the body above that loads.
    EXPECT_NE(SceneError(R"({"objects": [)" + Nested(R"({"children": [)", "{}", "]}", 64) + "]}").find("objects nest deeper than 64 levels"),
              std::string::npos);
    // Tall is 41 levels high: 40 wrappers and the innermost object. Placed below 23 wrappers it
    // ends at level 64 and loads; below 24 it ends at 65 and is refused.
    dir.Write("templates/Tall.json", R"({"root": )" + Nested(R"({"children": [)", "{}", "]}", 40) + "}");
    EXPECT_EQ(SceneError(R"({"objects": [)" + Nested(R"({"children": [)", R"({"template": "templates/Tall.json"})", "]}", 23) + "]}"), "");
    EXPECT_NE(SceneError(R"({"objects": [)" + Nested(R"({"children": [)", R"({"template": "templates/Tall.json"})", "]}", 24) + "]}")
                  .find("objects nest deeper than 64 levels"),
              std::string::npos);
    // Files in files: a chain of templates, each the root of the one before.
    for (int i = 0; i < 40; ++i) {
        dir.Write("templates/Chain" + std::to_string(i) + ".json",
                  R"({"root": {"template": "templates/Chain)" + std::to_string(i + 1) + R"(.json"}})");
    }
    // Ends the chain with a real file, so the load fails on its depth and not on a missing
    // template.
    dir.Write("templates/Chain40.json", R"({"root": {}})");
    EXPECT_NE(SceneError(R"({"objects": [{"template": "templates/Chain0.json"}]})").find("files refer to files more than 32 deep"),
              std::string::npos);
    // Objects a file makes, copies of templates included.
    std::string wide = R"({"root": {"children": [{})";
    // One {} is there already and the loop adds 998, so Wide has 999 children and, with its root,
    // 1000 objects. 100 copies make exactly 100000, which is still allowed; the 101st, at index
    // 100, is the one refused.
    for (int i = 1; i < 999; ++i) wide += ", {}";
    dir.Write("templates/Wide.json", wide + "]}}");
    std::string many = R"({"objects": [{"template": "templates/Wide.json"})";
    for (int i = 1; i < 101; ++i) many += R"(, {"template": "templates/Wide.json"})";
    EXPECT_EQ(SceneError(many + "]}").substr(0, 100),
              "scenes/Bad.json: /objects/100: the file makes more than 100000 objects, copies of templates included");
    // A name longer than the file system takes.
    EXPECT_NE(SceneError(R"({"objects": [{"template": "maps/)" + std::string(300, 'G') + R"(.tmj"}]})")
                  .find("scenes/Bad.json: /objects/0/template: no such asset file: maps/GGG"),
              std::string::npos);
}

TEST_F(LoadLimitsTest, ATemplateThatFailsHalfwayLeavesNothingInTheStore)
{
    dir.Write("templates/Good.json", R"({"root": {"name": "Good"}})");
    dir.Write("templates/Half.json", R"({"root": {"name": "Half", "children": [
        {"template": "templates/Good.json"}, {"layer": "Nowhere"}]}})");
    AssetDatabase assets(dir.Path());
    // Good.json is loaded as a template of its own before the unknown layer in the next child
    // stops Half.json.
    EXPECT_THROW(assets.LoadTemplate("templates/Half.json"), LoadError);
    // Carries out any destruction still waiting, so that Roots() is read after it.
    assets.TemplateStore().ProcessDestroyed();
    std::vector<std::string> roots;
    for (const GameObject* root : assets.TemplateStore().Roots()) roots.push_back(root->Name());
    EXPECT_EQ(roots, std::vector<std::string>{"Good"}) << "the template it loaded on the way stays cached";
}

TEST_F(LoadLimitsTest, InputScriptsAndPhysicsSettingsKeepTheirNumbersFinite)
{
    // 1e39 is valid JSON and fails only as a float, so the message names the event. 1e400 is too
    // large even for a double, so the text is refused as JSON and the place is just "/".
    const std::pair<std::string, std::string> scripts[] = {
        {R"({"events": [{"frame": 1, "tap": [1e39, 0]}]})", "s.json: /events/0: \"tap\" is [x, y] in screen pixels"},
        {R"({"events": [{"frame": 1, "joystick": [0, 1e400]}]})", "s.json: /: not valid JSON"},
        {R"({"events": [{"frame": 18446744073709551615, "key": "Space"}]})", "s.json: /events/0: each event needs a \"frame\""},
        {R"({"events": [{"frame": 1, "key": "\u001b[2J"}]})", "s.json: /events/0: unknown key \"\\u001b[2J\""},
    };
    for (const auto& [text, expected] : scripts) {
        SCOPED_TRACE(text);
        try {
            InputScript::Parse(text, "s.json");
            // Without this a script that parses would skip the catch block and pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
        }
    }
    dir.Write("physics.json", R"({"gravity": [0, -1e39, 0]})");
    AssetDatabase assets(dir.Path());
    try {
        LoadPhysicsSettings(assets, "physics.json", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), "physics.json: /gravity/1: the number is outside the range of a float");
    }
    // The project's own settings put back for the other tests.
    LoadPhysicsSettings(rt.Runtime().Assets(), "physics.json", nullptr);
}
