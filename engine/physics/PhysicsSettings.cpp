/*
 * Turns the project's physics JSON into layer names, the layer collision matrix, the trigger query
 * flag and the world's gravity. The text is parsed whole, the layer state is reset, and then the
 * optional sections are checked and applied one after another. Layer names come before collision
 * pairs because the pairs are looked up by name. A bad value throws LoadError with its place in
 * the document, and sections applied before it stay applied.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/json/JsonDocument.h"
#include "engine/content/json/TreeLoader.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

void LoadPhysicsSettings(AssetDatabase& assets, const std::string& path, PhysicsWorld* world)
{
    const json doc = ParseJsonDocument(assets.ReadText(path), path);
    const auto fail = [&](const std::string& place, const std::string& problem) { throw LoadError(path, place, problem); };
    if (!doc.is_object()) fail("", "expected an object");
    // Comes after the top-level check, so a document that is not an object leaves the current
    // layers as they were.
    Layers::Reset();
    for (const auto& [key, value] : doc.items()) {
        if (key != "layers" && key != "ignoreCollisions" && key != "queriesHitTriggers" && key != "gravity")
            fail("/" + PointerKey(key), "unknown key \"" + key + "\"");
    }
    if (doc.contains("layers")) {
        const json& layers = doc["layers"];
        if (!layers.is_object()) fail("/layers", "expected an object of layer number to name");
        for (const auto& [key, value] : layers.items()) {
            int index = -1;
            try {
                size_t used = 0;
                index = std::stoi(key, &used);
                // std::stoi stops at the first character that is not a digit: "3x" gives 3 with
                // `used` 1 of 2, so it is refused rather than read as layer 3.
                if (used != key.size()) index = -1;
            } catch (const std::exception&) {
                // Text without a number and numbers too big for an int both throw; as -1 they fail
                // the range check below, which reports the key's place.
                index = -1;
            }
            const std::string place = "/layers/" + PointerKey(key);
            if (index < 0 || index >= Layers::COUNT) fail(place, "layer numbers are 0 to 31");
            if (!value.is_string() || value.get<std::string>().empty()) fail(place, "expected a layer name");
            const std::string name = value.get<std::string>();
            const int existing = Layers::NameToLayer(name);
            // Giving a layer the name it already has is fine; only a name held by another number
            // is refused.
            if (existing >= 0 && existing != index) fail(place, "layer name \"" + name + "\" is used twice");
            Layers::SetName(index, name);
        }
    }
    if (doc.contains("ignoreCollisions")) {
        const json& pairs = doc["ignoreCollisions"];
        if (!pairs.is_array()) fail("/ignoreCollisions", "expected an array of [layer, layer] pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string place = "/ignoreCollisions/" + std::to_string(i);
            const json& pair = pairs[i];
            // The size is tested before the elements, since indexing a const json array past its
            // end is undefined.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                fail(place, "expected [layer name, layer name]");
            const int a = Layers::NameToLayer(pair[0].get<std::string>());
            const int b = Layers::NameToLayer(pair[1].get<std::string>());
            if (a < 0) fail(place + "/0", "no layer named \"" + pair[0].get<std::string>() + "\"");
            if (b < 0) fail(place + "/1", "no layer named \"" + pair[1].get<std::string>() + "\"");
            Layers::SetCollide(a, b, false);
        }
    }
    if (doc.contains("queriesHitTriggers")) {
        if (!doc["queriesHitTriggers"].is_boolean()) fail("/queriesHitTriggers", "expected true or false");
        Layers::SetQueriesHitTriggers(doc["queriesHitTriggers"].get<bool>());
    }
    if (doc.contains("gravity")) {
        const json& g = doc["gravity"];
        if (!g.is_array() || g.size() != 3) fail("/gravity", "expected an array of 3 numbers");
        float v[3];
        for (size_t i = 0; i < 3; ++i) {
            const std::string place = "/gravity/" + std::to_string(i);
            if (!g[i].is_number()) fail(place, "expected a number");
            const double d = g[i].get<double>();
            // Checked as a double, because casting a value beyond float range is undefined: 1e39
            // fails against about 3.4e38. The negated form would also refuse NaN.
            if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) fail(place, "the number is outside the range of a float");
            v[i] = static_cast<float>(d);
        }
        // Without a world, gravity is still checked but goes nowhere.
        if (world) world->SetGravity({v[0], v[1], v[2]});
    }
}

} // namespace engine
