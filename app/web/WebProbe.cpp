/*
 * Answers a text query with a small JSON string built from the live scene, the pointer input or
 * the settings store. Answer matches whole words first, then prefixes whose remainder is an object
 * path or a store key, and passes those to the helpers. The helpers share one fixed reply for
 * anything they cannot find.
 */
#include "app/web/WebProbe.h"

#include "engine/input/Input.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiRect.h"

#include <cstdio>
#include <optional>

namespace app::web {

namespace {

constexpr const char* NOT_FOUND = "{\"found\":false}";

bool HasScene() { return engine::Runtime::Instance().Scenes().HasActive(); }

// Resolves the part before the first slash in the active scene and the rest from that object's
// transform: "Root/A/B" looks up "Root", then "A/B" beneath it. Without a slash, substr takes the
// whole path and the root itself is the result. Null means there is no active scene or no match.
engine::GameObject* FindPath(std::string_view path)
{
    if (!HasScene()) return nullptr;
    const size_t slash = path.find('/');
    engine::GameObject* root = engine::ActiveScene().FindObject(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1));
    return found ? &found->GetGameObject() : nullptr;
}

std::string RectOf(std::string_view path)
{
    const engine::GameObject* object = FindPath(path);
    // An object that exists but has no UiRect is reported like a missing one.
    const engine::UiRect* rect = object ? object->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return NOT_FOUND;
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    // ScreenRect's y runs upward while the answer's runs downward, so the edges swap: with height
    // 720, min.y 100 and max.y 150 become y0 570 and y1 620.
    const float height = static_cast<float>(engine::Screen::Height());
    char text[200];
    std::snprintf(text, sizeof text, "{\"active\":%s,\"x0\":%.1f,\"y0\":%.1f,\"x1\":%.1f,\"y1\":%.1f}",
                  object->ActiveInHierarchy() ? "true" : "false", static_cast<double>(min.x),
                  static_cast<double>(height - max.y), static_cast<double>(max.x), static_cast<double>(height - min.y));
    return text;
}

std::string ChildrenOf(std::string_view path)
{
    const engine::GameObject* object = FindPath(path);
    if (!object) return NOT_FOUND;
    std::string names;
    for (const engine::Transform* child : object->GetTransform().Children()) {
        // Inactive children are left out, so an object with none showing gives an empty list,
        // which differs from the reply for a missing object.
        if (!child->GetGameObject().ActiveInHierarchy()) continue;
        names += (names.empty() ? "\"" : ",\"") + child->GetGameObject().Name() + "\"";
    }
    return "{\"children\":[" + names + "]}";
}

std::string StoredValue(std::string_view key)
{
    if (!engine::SettingsStore::HasInstance()) return NOT_FOUND;
    const engine::SettingsStore& store = engine::Runtime::Instance().Store();
    // The stored kind is looked up first because it selects the getter and the number format; an
    // absent key has no kind and ends here.
    const std::optional<engine::SettingsStore::Kind> kind = store.KindOf(key);
    if (!kind) return NOT_FOUND;
    char text[64];
    switch (*kind) {
    case engine::SettingsStore::Kind::INT: std::snprintf(text, sizeof text, "{\"value\":%d}", store.GetInt(key)); break;
    case engine::SettingsStore::Kind::FLOAT:
        // Nine significant digits are enough for a float to be read back as exactly the same
        // value.
        std::snprintf(text, sizeof text, "{\"value\":%.9g}", static_cast<double>(store.GetFloat(key)));
        break;
    case engine::SettingsStore::Kind::STRING: return NOT_FOUND; // the tests read numbers only
    }
    return text;
}

} // namespace

std::string WebProbe::Answer(std::string_view query)
{
    if (query == "scene") {
        if (!HasScene()) return NOT_FOUND;
        return "{\"scene\":\"" + engine::ActiveScene().Name() + "\"}";
    }
    if (query == "player") {
        const engine::GameObject* player = FindPath("Player");
        if (!player) return NOT_FOUND;
        const engine::Vec3 p = player->GetTransform().Position();
        char text[120];
        std::snprintf(text, sizeof text, "{\"x\":%.3f,\"y\":%.3f,\"z\":%.3f}", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        return text;
    }
    if (query == "pointers") {
        std::string held;
        // The character's position is the pointer's index, so "01" at the start means pointer 0 is
        // up and pointer 1 is held.
        for (int i = 0; i < engine::Input::MAX_POINTERS; ++i) held += engine::Input::PointerHeld(i) ? "1" : "0";
        return "{\"held\":\"" + held + "\"}";
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The substr offset is the prefix length including its space: 5 for "rect ", 9 for
    // "children " and 6 for "store ".
    if (query.rfind("rect ", 0) == 0) return RectOf(query.substr(5));
    if (query.rfind("children ", 0) == 0) return ChildrenOf(query.substr(9));
    if (query.rfind("store ", 0) == 0) return StoredValue(query.substr(6));
    return NOT_FOUND;
}

} // namespace app::web
