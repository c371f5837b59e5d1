/*
 * Reads a JSON list of inputs into events and feeds them to the engine frame by frame, so a run
 * can be replayed. Parse checks the whole text up front, which lets Apply use frames, numbers and
 * key names without testing them again. Apply walks the events once through `_next`, after letting
 * go of what earlier calls pressed; taps and keys leave an entry in `_releases` for the following
 * frame. Pointer and key actions go through the input queue, while a click calls the button or
 * toggle directly.
 */
#include "engine/platform/InputScript.h"

#include "engine/content/json/JsonDocument.h"
#include "engine/input/Input.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/RegularFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace engine {

using nlohmann::json;

InputScript InputScript::Load(const std::filesystem::path& file)
{
    const std::string name = file.string();
    return Parse(RegularFile::Read(file, MAX_FILE_BYTES, name, "", "input script"), name);
}

namespace {

// [a, b] of two numbers that stay finite as floats, or nothing.
std::optional<Vec2> ReadPair(const json& v)
{
    // The range is checked on the doubles, before the cast: 1e39 fits a double but not a float,
    // and casting it would be undefined. The negated test also turns away NaN.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    const double a = v[0].get<double>(), b = v[1].get<double>();
    if (!(std::fabs(a) <= FLT_MAX && std::fabs(b) <= FLT_MAX)) return std::nullopt;
    return Vec2{static_cast<float>(a), static_cast<float>(b)};
}

} // namespace

// Goes through the events in file order and throws LoadError at the first fault, with a place such
// as /events/3, so a caller gets a whole script or none.
InputScript InputScript::Parse(std::string_view text, const std::string& name)
{
    const json doc = ParseJsonDocument(text, name);
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw LoadError(name, "", "an input script holds {\"events\": [...]}");
    InputScript script;
    int64_t last = 0;
    const json& events = doc["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        const std::string place = "/events/" + std::to_string(i);
        const auto fail = [&](const std::string& problem) { throw LoadError(name, place, problem); };
        const json* frame = e.is_object() && e.contains("frame") ? &e["frame"] : nullptr;
        // JSON integers arrive as signed or unsigned 64-bit values; negative ones and those above
        // INT64_MAX are turned away, so the read into int64_t below keeps the value.
        if (!frame || !frame->is_number_integer() || (!frame->is_number_unsigned() && frame->get<int64_t>() < 0) ||
            (frame->is_number_unsigned() && frame->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
            fail("each event needs a \"frame\" number of 0 or more");
        Event event;
        event.Frame = frame->get<int64_t>();
        // Apply stops at the first event that is not yet due, so a lower frame after a higher one
        // would be fed late. Equal frames are fine.
        if (event.Frame < last) fail("events must be in frame order");
        last = event.Frame;
        // Two keys, one of them the frame, leave exactly one action, so the order of the tests
        // below cannot hide a second one.
        if (e.size() != 2) fail("each event has a frame and one action: joystick, click, tap, item or key");
        if (e.contains("joystick")) {
            const json& v = e["joystick"];
            if (v.is_null()) {
                event.Type = Event::Kind::Release;
            } else {
                const std::optional<Vec2> value = ReadPair(v);
                if (!value) fail("\"joystick\" is [h, v] in [-1, 1] or null");
                // Values out of range are pulled in, not refused: [2, -0.5] becomes [1, -0.5].
                event.Value = {std::clamp(value->x, -1.0f, 1.0f), std::clamp(value->y, -1.0f, 1.0f)};
            }
        } else if (e.contains("click")) {
            if (!e["click"].is_string()) fail("\"click\" names an object with a button or toggle");
            event.Type = Event::Kind::Click;
            event.Name = e["click"].get<std::string>();
        } else if (e.contains("tap") || e.contains("hold")) {
            const bool hold = e.contains("hold");
            const json& v = e[hold ? "hold" : "tap"];
            event.Type = Event::Kind::Tap;
            event.Hold = hold;
            // An empty string falls through to ReadPair and fails there, which keeps an empty Name
            // free to mean a tap at a point.
            if (v.is_string() && !v.get<std::string>().empty()) {
                event.Name = v.get<std::string>();
            } else {
                const std::optional<Vec2> value = ReadPair(v);
                if (!value) fail(std::string(hold ? "\"hold\"" : "\"tap\"") + " is [x, y] in screen pixels or the name of a UI object");
                event.Value = *value;
            }
        } else if (e.contains("lift")) {
            if (!e["lift"].is_null()) fail("\"lift\" is null");
            event.Type = Event::Kind::Lift;
        } else if (e.contains("item")) {
            if (!e["item"].is_string() || e["item"].get<std::string>().empty()) fail("\"item\" names a carried item");
            event.Type = Event::Kind::Item;
            event.Name = e["item"].get<std::string>();
        } else if (e.contains("key")) {
            if (!e["key"].is_string() || KeyFromName(e["key"].get<std::string>()) == Key::None)
                fail("unknown key " + DescribeJson(e["key"]));
            event.Type = Event::Kind::Key;
            event.Name = e["key"].get<std::string>();
        } else {
            fail("unknown action; use joystick, click, tap, hold, lift, item or key");
        }
        script._events.push_back(std::move(event));
    }
    return script;
}

void InputScript::ReleaseDue(int64_t frame)
{
    // One pass: the due releases go out in the order they were pressed, the others stay.
    size_t kept = 0;
    for (size_t i = 0; i < _releases.size(); ++i) {
        if (_releases[i].first > frame) {
            if (kept != i) _releases[kept] = std::move(_releases[i]);
            ++kept;
            continue;
        }
        const Event& e = _releases[i].second;
        if (e.Type == Event::Kind::Key) Input::QueueKey(KeyFromName(e.Name), false);
        else Input::QueuePointerButton(false);
    }
    // The first `kept` entries are the ones still waiting; whatever lies behind them was fed or
    // moved forward.
    _releases.resize(kept);
}

void InputScript::Apply(int64_t frame)
{
    // Releases come before new presses: a tap fed at frame 60 is let go at 61 ahead of a tap due
    // at 61, so the pointer goes up before it goes down again.
    ReleaseDue(frame);
    // The UI objects taps are aimed at by name, found once for all the taps of this frame and
    // again only after a click, whose handlers may change what is on screen.
    std::optional<std::unordered_map<std::string, const UiRect*>> screen;
    while (_next < _events.size() && _events[_next].Frame <= frame) {
        // `_next` moves on before the event is handled, so an event whose target is missing is
        // used up, not tried again.
        const Event& e = _events[_next++];
        switch (e.Type) {
        case Event::Kind::Joystick: Input::SetScriptedJoystick(e.Value); break;
        case Event::Kind::Release: Input::SetScriptedJoystick(Vec2{0.0f, 0.0f}); break;
        case Event::Kind::Click: {
            // The map holds raw pointers to UI objects, which a click handler might destroy.
            screen.reset();
            if (!SceneManager::Instance().HasActive()) break;
            GameObject* target = ActiveScene().FindObject(e.Name);
            if (!target || !target->ActiveInHierarchy()) break;
            if (auto* button = target->GetComponent<Button>()) button->Click();
            else if (auto* toggle = target->GetComponent<Toggle>()) toggle->Click();
            break;
        }
        case Event::Kind::Tap:
        case Event::Kind::Item:
            if (!e.Name.empty()) {
                if (!screen) screen = NamedUiRects();
                // The release is counted from the frame being fed, not the event's own: a tap for
                // 60 caught up on at 65 is let go at 66. A hold, or a name that was not found,
                // leaves no release.
                if (PressAt(*screen, e.Name) && !e.Hold) _releases.emplace_back(frame + 1, e);
                break;
            }
            Input::QueuePointerMove(e.Value);
            Input::QueuePointerButton(true);
            if (!e.Hold) _releases.emplace_back(frame + 1, e);
            break;
        case Event::Kind::Lift: Input::QueuePointerButton(false); break;
        case Event::Kind::Key:
            Input::QueueKey(KeyFromName(e.Name), true);
            _releases.emplace_back(frame + 1, e);
            break;
        }
    }
}

std::unordered_map<std::string, const UiRect*> InputScript::NamedUiRects()
{
    std::unordered_map<std::string, const UiRect*> named;
    if (!SceneManager::Instance().HasActive()) return named;
    std::vector<UiRect*> rects;
    ActiveScene().FindObjectsOfType<UiRect>(rects);
    for (const UiRect* r : rects) named.emplace(r->GetGameObject().Name(), r); // the first of a name
    return named;
}

bool InputScript::PressAt(const std::unordered_map<std::string, const UiRect*>& screen, const std::string& name)
{
    const auto it = screen.find(name);
    if (it == screen.end()) return false;
    Vec2 min, max;
    it->second->ScreenRect(min, max);
    // A rectangle from (100, 200) to (300, 260) is pressed at (200, 230).
    Input::QueuePointerMove((min + max) * 0.5f);
    Input::QueuePointerButton(true);
    return true;
}

} // namespace engine
