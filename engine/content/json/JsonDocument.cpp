#include "engine/content/json/JsonDocument.h"

#include "engine/content/json/TreeLoader.h"
#include "engine/reflect/LoadError.h"

#include <iterator>
#include <optional>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {

// How much of a string value an error message quotes.
constexpr size_t MAX_QUOTED_BYTES = 60;

// One array or object on the path from the root to the value being looked at.
struct Level {
    const json* Node;
    size_t Index = 0;            // arrays: the next element
    json::const_iterator Member; // objects: the next member
};

std::string PointerTo(const std::vector<Level>& path)
{
    std::string pointer;
    for (const Level& level : path) {
        pointer += '/';
        pointer += level.Node->is_array() ? std::to_string(level.Index - 1) : PointerKey(std::prev(level.Member).key());
    }
    return pointer;
}

// Walks the document without recursion; the JSON pointer of the first array or object
// deeper than the limit, or nothing.
std::optional<std::string> TooDeep(const json& root)
{
    if (!root.is_structured()) return std::nullopt;
    std::vector<Level> path;
    path.reserve(64);
    path.push_back({&root, 0, root.cbegin()});
    while (!path.empty()) {
        Level& level = path.back();
        const json* child = nullptr;
        if (level.Node->is_array() && level.Index < level.Node->size()) {
            child = &(*level.Node)[level.Index++];
        } else if (level.Node->is_object() && level.Member != level.Node->cend()) {
            child = &*level.Member;
            ++level.Member;
        } else {
            path.pop_back();
            continue;
        }
        if (!child->is_structured()) continue;
        if (path.size() >= MAX_JSON_DEPTH) return PointerTo(path);
        path.push_back({child, 0, child->cbegin()});
    }
    return std::nullopt;
}

} // namespace

json ParseJsonDocument(std::string_view text, const std::string& file, const std::string& place)
{
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        throw LoadError(file, place, std::string("not valid JSON: ") + e.what());
    }
    if (const auto pointer = TooDeep(document)) {
        throw LoadError(file, place.empty() ? *pointer : place + " " + *pointer,
                        "arrays and objects nest deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    }
    return document;
}

std::string DescribeJson(const json& value)
{
    switch (value.type()) {
    case json::value_t::array:
        return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
    case json::value_t::object:
        return "an object of " + std::to_string(value.size()) + (value.size() == 1 ? " member" : " members");
    case json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() <= MAX_QUOTED_BYTES) return value.dump(-1, ' ', false, json::error_handler_t::replace);
        size_t cut = MAX_QUOTED_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        return json(text.substr(0, cut)).dump(-1, ' ', false, json::error_handler_t::replace) + "...";
    }
    default:
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

} // namespace engine
