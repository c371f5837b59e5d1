/*
 * Builds a tree of objects from JSON in two passes. LoadObject creates objects, copies of
 * templates and components, registers their ids and queues each set of component fields without
 * reading it. Finish then reads the queue through JsonFieldReader, which calls back into
 * ResolveRef and ResolveAsset for references. The order matters because a field may point to an
 * object that comes later in the file. The queue holds pointers into the JSON, so the document
 * must stay alive and unchanged until Finish returns.
 */
#include "engine/content/json/TreeLoader.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/json/JsonDocument.h"
#include "engine/content/json/JsonFieldReader.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

using nlohmann::json;

std::string PointerKey(const std::string& key)
{
    std::string out;
    // One pass over the characters, so the tilde of an inserted escape is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (const char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

int32_t ReadInt32(const TreeLoader& loader, const json& value, const std::string& place, const std::string& expected)
{
    // A number with a decimal point, such as 2.0, is stored as floating point and is refused here
    // even though its value is whole.
    if (!value.is_number_integer()) loader.Fail(place, expected);
    // An unsigned value past the int64_t range would wrap if read as one.
    const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                                 : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    if (!fits) loader.Fail(place, "the whole number " + DescribeJson(value) + " is outside the 32-bit range");
    // The range check above makes both conversions exact: 2147483647 passes, while 2147483648 has
    // already thrown.
    return static_cast<int32_t>(value.get<int64_t>());
}

float ReadFloat(const TreeLoader& loader, const json& value, const std::string& place)
{
    if (!value.is_number()) loader.Fail(place, "expected a number");
    // Checked as a double, where 1e39 is still finite although a float cannot hold it. The test is
    // written as a negated "at most", so a NaN fails it too.
    const double d = value.get<double>();
    // Larger numbers would turn into infinity as floats.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
        loader.Fail(place, "the number " + DescribeJson(value) + " is outside the range of a float");
    return static_cast<float>(d);
}

int32_t ReadBit(const TreeLoader& loader, const BitNames& names, const json& value, const std::string& place)
{
    // Starts out of range, so a value of another kind, such as true or 1.5, ends in the same error
    // as a bad number. The unsigned test has to come before the integer test, which is also true
    // for unsigned values; a huge one becomes -1 there and never wraps into range.
    int64_t index = -1;
    if (value.is_string()) index = names.Find(value.get<std::string>());
    else if (value.is_number_unsigned()) index = value.get<uint64_t>() < BitNames::COUNT ? value.get<int64_t>() : -1;
    else if (value.is_number_integer()) index = value.get<int64_t>();
    if (index < 0 || index >= BitNames::COUNT) {
        loader.Fail(place, "no such " + names.Noun() + ": " + DescribeJson(value) + " (" + names.Noun() + "s are 0 to " +
                               std::to_string(BitNames::COUNT - 1) + " or their names)");
    }
    return static_cast<int32_t>(index);
}

TreeLoader::TreeLoader(AssetDatabase& assets, Scene* scene, std::string file)
    : _assets(assets), _scene(scene), _file(std::move(file))
{
}

void TreeLoader::Fail(const std::string& place, const std::string& problem) const
{
    // Never returns, and the callers depend on that: they use a value right after the check that
    // could have failed.
    throw LoadError(_file, place, problem);
}

namespace {

// A key that LoadObject is to read must also be listed here, or files using it are refused as
// having an unknown key.
const char* const OBJECT_KEYS[] = {"id",       "name",       "tag",      "layer",    "active",   "position",
                                   "rotation", "scale",      "components", "children", "template", "overrides"};

bool IsObjectKey(const std::string& key)
{
    for (const char* k : OBJECT_KEYS) {
        if (key == k) return true;
    }
    return false;
}

} // namespace

void TreeLoader::CountObjects(size_t count, const std::string& place)
{
    // The total runs over the loader's whole life, not per call. Callers count before they create,
    // so a template copy that would pass the limit is never made; reaching the limit exactly is
    // allowed.
    _objects += count;
    if (_objects > AssetDatabase::MAX_FILE_OBJECTS) {
        Fail(place, "the file makes more than " + std::to_string(AssetDatabase::MAX_FILE_OBJECTS) +
                        " objects, copies of templates included");
    }
}

// Makes one object, either new or as a copy of a template, applies the node's keys on top and then
// recurses into its children. It creates through the scene, so the loader must have been given
// one.
GameObject& TreeLoader::LoadObject(const json& node, Transform* parent, const std::string& place, int32_t depth)
{
    if (!node.is_object()) Fail(place, "expected an object description");
    const auto tooDeep = [&] {
        Fail(place, "objects nest deeper than " + std::to_string(AssetDatabase::MAX_OBJECT_DEPTH) +
                        " levels, templates included");
    };
    // The depth counts the levels above this object, so a root has 0 and the deepest level allowed
    // is MAX_OBJECT_DEPTH - 1.
    if (depth >= AssetDatabase::MAX_OBJECT_DEPTH) tooDeep();
    for (const auto& [key, value] : node.items()) {
        if (!IsObjectKey(key)) Fail(place + "/" + PointerKey(key), "unknown key \"" + key + "\"");
    }
    const auto text = [&](const char* key, const std::string& fallback) {
        if (!node.contains(key)) return fallback;
        if (!node[key].is_string()) Fail(place + "/" + key, "expected a string");
        return node[key].get<std::string>();
    };

    GameObject* made = nullptr;
    if (node.contains("template")) {
        const json& path = node["template"];
        if (!path.is_string()) Fail(place + "/template", "expected a template path");
        GameObject& original = _assets.LoadTemplate(path.get<std::string>(), _file, place + "/template");
        const AssetDatabase::TemplateSize size = _assets.SizeOf(original);
        // The size covers the template's own levels. A template of 2 levels placed at depth 3
        // fills levels 3 and 4 and so needs a maximum of at least 5.
        if (depth + size.Depth > AssetDatabase::MAX_OBJECT_DEPTH) tooDeep();
        CountObjects(size.Objects, place);
        made = &_scene->InstantiateUnsynced(original, parent);
        // Set only when the key is present, so a copy without a name of its own is not renamed to
        // the fallback.
        if (node.contains("name")) made->SetName(text("name", ""));
    } else {
        CountObjects(1, place);
        made = &_scene->CreateUnsynced(text("name", "GameObject"), parent);
    }
    GameObject& object = *made;
    if (node.contains("id")) RegisterId(node["id"], object, place + "/id");
    if (node.contains("tag")) object.SetTag(text("tag", ""));
    if (node.contains("layer")) object.SetLayer(ReadBit(*this, LayerMask::Names(), node["layer"], place + "/layer"));
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) Fail(place + "/active", "expected true or false");
        object._activeSelf = node["active"].get<bool>();
    }
    // From here the order matters. Components exist before overrides look for them, and the fields
    // an override queues come after the component's own, so they win. Override paths are looked up
    // before this node's "children" are made and cannot reach them.
    ReadTransform(object, node, place);
    if (node.contains("components")) ReadComponents(object, node["components"], place + "/components");
    if (node.contains("overrides")) ReadOverrides(object, node["overrides"], place + "/overrides", depth);
    if (node.contains("children")) LoadChildren(node["children"], object.GetTransform(), place + "/children", depth + 1);
    return object;
}

void TreeLoader::ReadTransform(GameObject& object, const json& node, const std::string& place)
{
    // Returns whether the key was present, so that a missing one leaves the transform's value
    // alone, including one that came from a template.
    const auto vec = [&](const char* key, Vec3& out) {
        if (!node.contains(key)) return false;
        const json& j = node[key];
        const std::string at = place + "/" + key;
        if (!j.is_array() || j.size() != 3) Fail(at, "expected an array of 3 numbers");
        out = {ReadFloat(*this, j[0], at + "/0"), ReadFloat(*this, j[1], at + "/1"), ReadFloat(*this, j[2], at + "/2")};
        return true;
    };
    Transform& t = object.GetTransform();
    Vec3 v;
    if (vec("position", v)) t._localPosition = v;
    if (vec("rotation", v)) t._localRotation = Quat::Euler(v);
    if (vec("scale", v)) t._localScale = v;
    // The local values above are written straight to the members, so the transform has to be
    // marked here for its world values to follow.
    t.MarkWorldDirty();
}

void TreeLoader::ReadComponents(GameObject& object, const json& list, const std::string& place)
{
    if (!list.is_array()) Fail(place, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        const std::string itemPlace = place + "/" + std::to_string(i);
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
            Fail(itemPlace, "a component needs a \"type\"");
        for (const auto& [key, value] : item.items()) {
            if (key != "type" && key != "id" && key != "enabled" && key != "fields")
                Fail(itemPlace + "/" + PointerKey(key), "unknown key \"" + key + "\"");
        }
        const std::string typeName = item["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::FindComponent(typeName);
        if (!type) Fail(itemPlace + "/type", "no component type named \"" + typeName + "\"");
        // Some registered types have no Create function and cannot be made from a file. Transform
        // is refused by name, as it is set through the position, rotation and scale keys.
        if (!type->Create || typeName == "Transform")
            Fail(itemPlace + "/type", "\"" + typeName + "\" cannot be added as a component");
        Component* component = object.AddComponent(*type);
        // Objects and components share one set of ids, so a component may not reuse the id of an
        // object.
        if (item.contains("id")) RegisterId(item["id"], *component, itemPlace + "/id");
        if (item.contains("enabled")) {
            if (!item["enabled"].is_boolean()) Fail(itemPlace + "/enabled", "expected true or false");
            component->SetEnabled(item["enabled"].get<bool>());
        }
        // Read even without fields of its own, so that the rules of its fields are checked.
        static const json NO_FIELDS = json::object();
        if (item.contains("fields") && !item["fields"].is_object()) Fail(itemPlace + "/fields", "expected an object of fields");
        _pending.push_back({component, item.contains("fields") ? &item["fields"] : &NO_FIELDS, itemPlace + "/fields"});
    }
}

void TreeLoader::ReadOverrides(GameObject& object, const json& list, const std::string& place, int depth)
{
    if (!list.is_array()) Fail(place, "expected an array of overrides {path, type, fields} or {path, children}");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        const std::string itemPlace = place + "/" + std::to_string(i);
        // One item may do both: set the fields of a component and add children under the same
        // target.
        const bool addsChildren = item.is_object() && item.contains("children");
        const bool setsFields = item.is_object() && (item.contains("type") || item.contains("fields"));
        if (!item.is_object() || (!addsChildren && !setsFields) ||
            (setsFields && (!item.contains("type") || !item["type"].is_string() || !item.contains("fields") ||
                            !item["fields"].is_object())))
            Fail(itemPlace, "an override needs a component \"type\" and its \"fields\", or \"children\" to add");
        for (const auto& [key, value] : item.items()) {
            if (key != "path" && key != "type" && key != "fields" && key != "children")
                Fail(itemPlace + "/" + PointerKey(key), "unknown key \"" + key + "\"");
        }
        // Without a path the override applies to the object itself.
        Transform* target = &object.GetTransform();
        int targetDepth = depth;
        if (item.contains("path")) {
            if (!item["path"].is_string()) Fail(itemPlace + "/path", "expected a child path");
            const std::string path = item["path"].get<std::string>();
            target = object.GetTransform().Find(path);
            if (!target) Fail(itemPlace + "/path", "no child at \"" + path + "\"");
            // Each path segment is one level down, and there is one more segment than slashes.
            // With the object at depth 3, "a/b" gives 3 + 1 + 1 = 5, and children added there are
            // loaded at depth 6.
            targetDepth += 1 + static_cast<int>(std::count(path.begin(), path.end(), '/'));
        }
        if (setsFields) {
            const std::string typeName = item["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::FindComponent(typeName);
            if (!type) Fail(itemPlace + "/type", "no component type named \"" + typeName + "\"");
            Component* component = nullptr;
            // The first component that is an instance of the type is taken; an override cannot
            // pick a later one of the same type.
            for (const auto& c : target->GetGameObject().Components()) {
                if (type->IsInstance(*c)) {
                    component = c.get();
                    break;
                }
            }
            if (!component) Fail(itemPlace + "/type", "the object has no " + typeName);
            // Queued like a component's own fields and read in file order, so when two overrides
            // set the same field the later one wins.
            _pending.push_back({component, &item["fields"], itemPlace + "/fields"});
        }
        if (addsChildren) LoadChildren(item["children"], *target, itemPlace + "/children", targetDepth + 1);
    }
}

void TreeLoader::LoadChildren(const json& children, Transform& parent, const std::string& place, int depth)
{
    if (!children.is_array()) Fail(place, "expected an array of objects");
    // Each child goes back through LoadObject, which checks the depth before doing anything with
    // the node's keys.
    for (size_t i = 0; i < children.size(); ++i) LoadObject(children[i], &parent, place + "/" + std::to_string(i), depth);
}

void TreeLoader::RegisterId(const json& id, Object& object, const std::string& place)
{
    if (!id.is_number_integer()) Fail(place, "expected a whole-number id");
    // emplace leaves an existing entry alone and reports it, so a repeated id is caught without a
    // separate lookup. Only objects and components written in the file get an id here; the parts
    // inside a template's copy are reached by an id with a path.
    if (!_ids.emplace(id.get<int64_t>(), &object).second) Fail(place, "id " + DescribeJson(id) + " is used twice");
}

void TreeLoader::Finish()
{
    // Fields may refer to any id of the file, so they are read once all objects exist.
    for (size_t i = 0; i < _pending.size(); ++i) {
        // Copied, and the size is read again each round, so the loop stays valid even if reading
        // fields adds to the queue and moves its storage.
        const Pending pending = _pending[i];
        ReadInto(*pending.Target, *pending.Fields, pending.Place);
    }
    // Cleared so that a later call does not read the same fields again. The ids stay, and later
    // references can still use them.
    _pending.clear();
}

// Works in two steps: the value is first resolved to an object or component, then that target is
// turned into what the caller wants, a component of the given type or the object itself.
Object* TreeLoader::ResolveRef(const json& value, const TypeInfo* componentType, const std::string& place)
{
    if (value.is_null()) return nullptr;
    Object* target = nullptr;
    if (value.is_number_integer()) {
        const auto it = _ids.find(value.get<int64_t>());
        if (it == _ids.end()) Fail(place, "reference to nothing: no object or component with id " + DescribeJson(value));
        target = it->second;
    } else if (value.is_object()) {
        if (!value.contains("id") || !value["id"].is_number_integer())
            Fail(place, "expected {\"id\": N, \"path\": \"child/path\"}");
        const auto it = _ids.find(value["id"].get<int64_t>());
        if (it == _ids.end()) Fail(place, "reference to nothing: no object with id " + DescribeJson(value["id"]));
        auto* base = dynamic_cast<GameObject*>(it->second);
        // RegisterId is given nothing but game objects and components, so a target that is not the
        // first must be the second and the static cast holds. The same reasoning applies to the
        // casts below.
        if (!base) base = &static_cast<Component*>(it->second)->GetGameObject();
        // This form refers to the object even when the id is a component's. With a component type
        // wanted, {"id": 7} then gives the first match on that object, while a plain 7 gives
        // exactly the component registered as 7.
        target = base;
        if (value.contains("path")) {
            if (!value["path"].is_string()) Fail(place + "/path", "expected a child path");
            Transform* child = base->GetTransform().Find(value["path"].get<std::string>());
            if (!child) Fail(place + "/path", "no child at \"" + value["path"].get<std::string>() + "\"");
            target = &child->GetGameObject();
        }
    } else if (value.is_string()) {
        target = &_assets.LoadTemplate(value.get<std::string>(), _file, place);
    } else {
        Fail(place, "expected an id, {\"id\", \"path\"}, a template path or null");
    }

    if (!componentType) {
        // No component type means the caller wants an object, so a component's id gives the object
        // that carries it.
        if (auto* object = dynamic_cast<GameObject*>(target)) return object;
        return &static_cast<Component*>(target)->GetGameObject();
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        for (const auto& c : object->Components()) {
            if (componentType->IsInstance(*c)) return c.get();
        }
        Fail(place, "object \"" + object->Name() + "\" has no " + componentType->Name);
    }
    auto* component = static_cast<Component*>(target);
    // A component named by its id must itself be of the wanted type; the other components of its
    // object are not searched.
    if (!componentType->IsInstance(*component))
        Fail(place, "expected a " + componentType->Name + ", found a " + component->ComponentType().Name);
    return component;
}

GameObject* TreeLoader::ResolveObject(const json& value, const std::string& place)
{
    // Without a component type ResolveRef returns a game object or null, so the cast is valid in
    // both cases.
    return static_cast<GameObject*>(ResolveRef(value, nullptr, place));
}

std::shared_ptr<Asset> TreeLoader::ResolveAsset(const json& value, const AssetTypeInfo& type, const std::string& place)
{
    // Null is a valid value that gives no asset, unlike a missing key, for which the field reader
    // never calls this.
    if (value.is_null()) return nullptr;
    if (!value.is_string()) Fail(place, "expected the path of a " + type.Name + " file");
    return _assets.LoadAsset(value.get<std::string>(), type, _file, place);
}

} // namespace engine
