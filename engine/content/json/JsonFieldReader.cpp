/*
 * Turns a walk over an object's reflected fields into reads from JSON. A stack of frames follows
 * the walk: the root frame is the object being read, and each Begin call pushes a frame that its
 * End call must pop. The typed methods ask Find for their value in the top frame, check its type
 * and store it, and leave the target alone when Find returns null. Find also records the names
 * asked for, and when a struct or the whole visit ends, a key outside that record is an error.
 * Errors leave as exceptions through the loader, so code after a failed check does not run.
 */
#include "engine/content/json/JsonFieldReader.h"

#include "engine/content/json/TreeLoader.h"
#include "engine/scene/EventList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(TreeLoader& loader, const json& fields, std::string place) : _loader(loader)
{
    _frames.push_back({&fields, std::move(place), {}});
}

void JsonFieldReader::Finish()
{
    // Once Begin and End calls have balanced, the root is the frame left. Structs inside it were
    // already checked by their own EndStruct, which is why this looks at one level and does not
    // recurse.
    CheckUnknown(_frames.front());
}

void JsonFieldReader::Fail(const std::string& place, const std::string& problem) const { _loader.Fail(place, problem); }

void JsonFieldReader::CheckUnknown(const Frame& frame) const
{
    // An absent value has no keys to compare. The first unknown key throws, so one is reported per
    // load.
    if (!frame.Node || !frame.Node->is_object()) return;
    for (const auto& [key, value] : frame.Node->items()) {
        if (std::find(frame.Seen.begin(), frame.Seen.end(), key) == frame.Seen.end())
            Fail(frame.Place + "/" + PointerKey(key), "unknown field \"" + key + "\"");
    }
}

std::string JsonFieldReader::PlaceOf(const char* name) const
{
    // An array element's frame is the element itself.
    const Frame& frame = _frames.back();
    // An empty name stands for the element itself, so its place gets no extra segment. For
    // example, field "size" in a frame at "/fields" gives "/fields/size", while "" gives
    // "/fields".
    return name[0] == '\0' ? frame.Place : frame.Place + "/" + PointerKey(name);
}

const json* JsonFieldReader::Find(const char* name, std::string& place)
{
    Frame& frame = _frames.back();
    place = PlaceOf(name);
    // Inside an absent struct or array element nothing can be found, so the whole visit below it
    // runs without changing a value. The place is already set by then, because BeginArray and
    // BeginStruct use it even for an absent value.
    if (!frame.Node) return nullptr;
    // Comes before the object check because an array element may be a plain number or string.
    if (name[0] == '\0') return frame.Node;
    if (!frame.Node->is_object()) Fail(frame.Place, "expected an object");
    // Recorded before the lookup and whether or not the key is present. A field that skipped this
    // step would have its key refused by CheckUnknown.
    frame.Seen.emplace_back(name);
    const auto it = frame.Node->find(name);
    return it == frame.Node->end() ? nullptr : &*it;
}

// Works out the place without Find, so refusing a field does not mark it as seen. It must be
// called while the frame that holds the field is still on top.
void JsonFieldReader::Refuse(const char* name, const std::string& problem) { Fail(PlaceOf(name), problem); }

float JsonFieldReader::Number(const json& j, const std::string& place) const { return ReadFloat(_loader, j, place); }

int32_t JsonFieldReader::WholeNumber(const json& j, const std::string& place) const
{
    return ReadInt32(_loader, j, place);
}

// The caller's buffer must hold max floats. Entries of out past the end of a shorter array are
// left as they were, which lets callers put defaults there first.
void JsonFieldReader::Floats(const json& j, const std::string& place, float* out, size_t min, size_t max) const
{
    if (!j.is_array() || j.size() < min || j.size() > max) {
        Fail(place, min == max ? "expected an array of " + std::to_string(min) + " numbers"
                               : "expected an array of " + std::to_string(min) + " to " + std::to_string(max) +
                                     " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) out[i] = Number(j[i], place + "/" + std::to_string(i));
}

void JsonFieldReader::Field(const char* name, bool& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        // The numbers 0 and 1 are not accepted in place of false and true.
        if (!j->is_boolean()) Fail(place, "expected true or false");
        v = j->get<bool>();
    }
}

void JsonFieldReader::Field(const char* name, int32_t& v)
{
    std::string place;
    if (const json* j = Find(name, place)) v = WholeNumber(*j, place);
}

void JsonFieldReader::Field(const char* name, float& v)
{
    std::string place;
    if (const json* j = Find(name, place)) v = Number(*j, place);
}

void JsonFieldReader::Field(const char* name, std::string& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        if (!j->is_string()) Fail(place, "expected a string");
        v = j->get<std::string>();
    }
}

void JsonFieldReader::Field(const char* name, Vec2& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        // Read into a local array first, so a bad second number throws before the vector is
        // touched.
        float f[2];
        Floats(*j, place, f, 2, 2);
        v = {f[0], f[1]};
    }
}

void JsonFieldReader::Field(const char* name, Vec3& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        float f[3];
        Floats(*j, place, f, 3, 3);
        v = {f[0], f[1], f[2]};
    }
}

void JsonFieldReader::Field(const char* name, Vec2i& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        if (!j->is_array() || j->size() != 2) Fail(place, "expected an array of 2 whole numbers");
        v = {WholeNumber((*j)[0], place + "/0"), WholeNumber((*j)[1], place + "/1")};
    }
}

void JsonFieldReader::Field(const char* name, Vec3i& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        if (!j->is_array() || j->size() != 3) Fail(place, "expected an array of 3 whole numbers");
        v = {WholeNumber((*j)[0], place + "/0"), WholeNumber((*j)[1], place + "/1"), WholeNumber((*j)[2], place + "/2")};
    }
}

void JsonFieldReader::Field(const char* name, Quat& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        float f[3];
        Floats(*j, place, f, 3, 3);
        // A rotation is written as three Euler angles, as in the "rotation" key of an object, and
        // not as four quaternion components.
        v = Quat::Euler(f[0], f[1], f[2]);
    }
}

void JsonFieldReader::Field(const char* name, Rgba& v)
{
    std::string place;
    if (const json* j = Find(name, place)) {
        // The fourth component starts at 1 and stays so when three numbers are given: [0.2, 0.4,
        // 0.6] gives {0.2, 0.4, 0.6, 1}.
        float f[4] = {0, 0, 0, 1};
        Floats(*j, place, f, 3, 4);
        v = {f[0], f[1], f[2], f[3]};
    }
}

void JsonFieldReader::Field(const char* name, Curve& v)
{
    std::string place;
    const json* j = Find(name, place);
    if (!j) return;
    if (!j->is_array()) Fail(place, "expected an array of keys [time, value, in tangent, out tangent]");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j->size(); ++i) {
        // The tangents may be left out and are then 0, so the key [1, 5] becomes {1, 5, 0, 0}. The
        // buffer is set anew for each key, or a short key would inherit the tangents of the one
        // before.
        float f[4] = {0, 0, 0, 0};
        Floats((*j)[i], place + "/" + std::to_string(i), f, 2, 4);
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    // The new keys replace the old curve as a whole; an empty array gives a curve made from no
    // keys.
    v = Curve(std::move(keys));
}

void JsonFieldReader::BitMask(const char* name, const BitMaskField& field)
{
    std::string place;
    const json* j = Find(name, place);
    if (!j) return;
    const std::string& noun = field.Names->Noun();
    // The parser stores whole numbers without a minus sign as unsigned. A negative number or a
    // fraction therefore skips this branch and fails the array check below.
    if (j->is_number_unsigned()) {
        // One bit per name: a mask of more than 32 bits names bits that do not exist.
        if (j->get<uint64_t>() > UINT32_MAX) Fail(place, "a bit mask of the 32 " + noun + "s is at most 4294967295");
        *field.Bits = j->get<uint32_t>();
        return;
    }
    if (!j->is_array()) Fail(place, "expected a list of " + noun + " names or a bit mask");
    // Each entry sets one bit, so [0, 3] gives 1 | 8 = 9. Repeated entries change nothing, and an
    // empty list gives 0.
    uint32_t bits = 0;
    for (size_t i = 0; i < j->size(); ++i)
        bits |= 1u << ReadBit(_loader, *field.Names, (*j)[i], place + "/" + std::to_string(i));
    *field.Bits = bits;
}

void JsonFieldReader::Field(const char* name, EventList& v)
{
    std::string place;
    const json* j = Find(name, place);
    if (!j) return;
    if (!j->is_array()) Fail(place, "expected a list of calls {target, component, method, arg}");
    // A list in the file replaces the calls the object already had; it does not add to them.
    v.Calls.clear();
    for (size_t i = 0; i < j->size(); ++i) {
        const json& item = (*j)[i];
        const std::string itemPlace = place + "/" + std::to_string(i);
        if (!item.is_object()) Fail(itemPlace, "expected a call {target, component, method, arg}");
        for (const auto& [key, value] : item.items()) {
            if (key != "target" && key != "component" && key != "method" && key != "arg")
                Fail(itemPlace + "/" + PointerKey(key), "unknown key \"" + key + "\"");
        }
        if (!item.contains("target") || !item.contains("component") || !item.contains("method") ||
            !item["component"].is_string() || !item["method"].is_string())
            Fail(itemPlace, "a call needs a target, a component type name and a method name");
        EventCall call;
        // This needs the ids of the file to be registered, so an event list has to be read from
        // TreeLoader::Finish and not while objects are still being built.
        call.Target = _loader.ResolveObject(item["target"], itemPlace + "/target");
        call.Component = item["component"].get<std::string>();
        call.Method = item["method"].get<std::string>();
        const TypeInfo* type = TypeRegistry::FindComponent(call.Component);
        if (!type) Fail(itemPlace + "/component", "no component type named \"" + call.Component + "\"");
        const MethodTable::Method* method = type->Methods.Find(call.Method);
        if (!method) Fail(itemPlace + "/method", call.Component + " has no callable method \"" + call.Method + "\"");
        bool carried = false;
        // A null target resolves without an error and leaves carried false, so it is refused below
        // like an object that lacks the component.
        if (call.Target) {
            for (const auto& c : call.Target->Components()) carried = carried || type->IsInstance(*c);
        }
        if (!carried) Fail(itemPlace + "/target", "the target object has no " + call.Component);
        call.Arg.Type = method->Arg;
        const json* arg = item.contains("arg") ? &item["arg"] : nullptr;
        const std::string argPlace = itemPlace + "/arg";
        // A missing argument is no error for a method that takes one: the call is marked Dynamic
        // and keeps just the argument's kind. A JSON null counts as present and goes to the type
        // checks below.
        if (!arg && method->Arg != EventArg::Kind::None) {
            call.Dynamic = true;
        } else {
            // From here arg can be null for Kind::None alone, so the other cases use it without a
            // test.
            switch (method->Arg) {
            case EventArg::Kind::None:
                if (arg) Fail(argPlace, call.Method + " takes no argument");
                break;
            case EventArg::Kind::Bool:
                if (!arg->is_boolean()) Fail(argPlace, call.Method + " takes true or false");
                call.Arg.Bool = arg->get<bool>();
                break;
            case EventArg::Kind::Int:
                call.Arg.Int = ReadInt32(_loader, *arg, argPlace, call.Method + " takes a whole number");
                break;
            case EventArg::Kind::Float:
                call.Arg.Float = Number(*arg, argPlace);
                break;
            case EventArg::Kind::String:
                if (!arg->is_string()) Fail(argPlace, call.Method + " takes a string");
                call.Arg.String = arg->get<std::string>();
                break;
            }
        }
        v.Calls.push_back(std::move(call));
    }
}

void JsonFieldReader::Enum(const char* name, const EnumField& field)
{
    const EnumTable& table = *field.Table;
    std::string place;
    const json* j = Find(name, place);
    if (!j) return;
    std::string names;
    for (const auto& [n, value] : table) {
        // Large unsigned values are ruled out before the signed comparison. Otherwise
        // 18446744073709551615 would read as -1 and match an entry with that value.
        const bool number = j->is_number_integer() && !(j->is_number_unsigned() && j->get<uint64_t>() > INT32_MAX);
        if ((j->is_string() && j->get<std::string>() == n) || (number && j->get<int64_t>() == value)) {
            field.Set(field.Ptr, value);
            return;
        }
        // The list of names is complete only when no entry matched, which is when the error
        // message needs it.
        names += names.empty() ? n : std::string(", ") + n;
    }
    Fail(place, "expected one of " + names);
}

void JsonFieldReader::Reference(const char* name, const RefField& ref)
{
    std::string place;
    // A JSON null resolves to a null pointer and is stored, which clears the reference; leaving
    // the key out keeps the old one.
    if (const json* j = Find(name, place)) ref.Set(ref.Ref, _loader.ResolveRef(*j, ref.Component, place));
}

void JsonFieldReader::AssetReference(const char* name, const AssetField& asset)
{
    std::string place;
    if (const json* j = Find(name, place)) asset.Set(asset.Ptr, _loader.ResolveAsset(*j, *asset.Type, place));
}

size_t JsonFieldReader::BeginArray(const char* name, size_t size)
{
    std::string place;
    const json* j = Find(name, place);
    if (j && !j->is_array()) Fail(place, "expected an array");
    // Pushed even when the array is absent, so that EndArray has a frame to pop. The size returned
    // is then the caller's own, and its existing elements are visited under null frames and stay
    // unchanged.
    _frames.push_back({j, place, {}});
    return j ? j->size() : size;
}

void JsonFieldReader::BeginElement(size_t index)
{
    const Frame& array = _frames.back();
    // The index must be below the size BeginArray returned, since indexing a constant JSON array
    // does no range check.
    const json* element = array.Node ? &(*array.Node)[index] : nullptr;
    _frames.push_back({element, array.Place + "/" + std::to_string(index), {}});
}

// No check for unknown keys here: an element that is a record was checked by EndStruct on its own
// frame. This frame's Seen stays empty for a record, so a check would refuse each of its keys.
void JsonFieldReader::EndElement() { _frames.pop_back(); }

void JsonFieldReader::EndArray() { _frames.pop_back(); }

void JsonFieldReader::BeginStruct(const char* name)
{
    std::string place;
    const json* j = Find(name, place);
    if (j && !j->is_object()) Fail(place, "expected an object");
    if (name[0] == '\0') {
        // An element of an array of records: the element frame is the record itself.
        _frames.push_back({_frames.back().Node, _frames.back().Place, {}});
        return;
    }
    // For an absent struct the node is null, which makes Find return null for the fields inside.
    _frames.push_back({j, place, {}});
}

void JsonFieldReader::EndStruct()
{
    // Must run before the pop, while the names seen in this struct are still there.
    CheckUnknown(_frames.back());
    _frames.pop_back();
}

} // namespace engine
