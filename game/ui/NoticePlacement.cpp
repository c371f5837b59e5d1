#include "game/ui/NoticePlacement.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TimeFreeze.h"
#include "engine/ui/UiRect.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <utility>

namespace game {

TW_REGISTER_COMPONENT(NoticePlacement)

namespace {
constexpr float REFERENCE_SCREEN_HEIGHT = 720.0f;
} // namespace

void NoticePlacement::Reflect(engine::Fields& f)
{
    f("_landscapePlaces", _landscapePlaces);
    f("_portraitPlaces", _portraitPlaces);
    f("_objectRadius", _objectRadius).Min(0);
    f("_objectHeight", _objectHeight).Min(0);
    f("_margin", _margin).Min(0);
}

void NoticePlacement::KeepClearOf(const std::vector<engine::Transform*>& objects)
{
    _clearOf.assign(objects.begin(), objects.end());
    if (IsActiveAndEnabled()) LateUpdate();
}

void NoticePlacement::Awake()
{
    // While the game is paused the screen may still turn: the notice keeps to a place of the
    // new shape.
    _frozenToken = engine::TimeFreeze::OnFrozenFrame.Add(WhileAlive(*this, [](NoticePlacement& notice) {
        if (notice.IsActiveAndEnabled()) notice.LateUpdate();
    }));
}

void NoticePlacement::OnDestroy() { engine::TimeFreeze::OnFrozenFrame.Remove(_frozenToken); }

void NoticePlacement::OnEnable()
{
    // Each showing starts from the first place.
    _place = -1;
    LateUpdate();
}

const std::vector<NoticePlacement::Place>& NoticePlacement::Places() const
{
    return engine::Screen::Height() > engine::Screen::Width() ? _portraitPlaces : _landscapePlaces;
}

void NoticePlacement::LateUpdate()
{
    const std::vector<Place>& places = Places();
    if (places.empty()) return;
    const int portrait = engine::Screen::Height() > engine::Screen::Width() ? 1 : 0;
    if (portrait != _portrait) _place = -1;
    _portrait = portrait;
    // The place it stands at is kept while it is clear by half the margin (the view may still
    // move a little this frame); a new one must be clear by the whole margin, so the notice does
    // not hop to and fro.
    const float margin = _margin * static_cast<float>(engine::Screen::Height()) / REFERENCE_SCREEN_HEIGHT;
    if (_place >= 0 && !CoversAny(margin * 0.5f)) return;
    const int current = _place;
    // Clear by the margin, else just clear; nowhere clear: where it stood, or the first place.
    for (const float clearance : {margin, 0.0f}) {
        for (size_t i = 0; i < places.size(); ++i) {
            Apply(places[i]);
            _place = static_cast<int>(i);
            if (!CoversAny(clearance)) return;
        }
    }
    _place = std::max(current, 0);
    Apply(places[static_cast<size_t>(_place)]);
}

void NoticePlacement::Apply(const Place& place)
{
    auto* rect = GetComponent<engine::UiRect>();
    if (!rect) return;
    place.ApplyTo(*rect);
}

bool NoticePlacement::CoversAny(float margin) const
{
    const engine::Camera* cam = engine::Camera::Main();
    const auto* rect = GetComponent<engine::UiRect>();
    if (!cam || !rect) return false;
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    min = {min.x - margin, min.y - margin};
    max = {max.x + margin, max.y + margin};
    for (const auto& object : _clearOf) {
        if (!object) continue;
        const engine::Vec3 foot = object->Position();
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        bool inFront = false;
        for (const float dx : {-_objectRadius, _objectRadius})
            for (const float dz : {-_objectRadius, _objectRadius})
                for (const float dy : {0.0f, _objectHeight}) {
                    const engine::Vec3 s = cam->WorldToScreenPoint(foot + engine::Vec3{dx, dy, dz});
                    inFront = inFront || s.z > 0.0f;
                    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
                }
        if (inFront && std::min(max.x, hi.x) > std::max(min.x, lo.x) && std::min(max.y, hi.y) > std::max(min.y, lo.y))
            return true;
    }
    return false;
}

} // namespace game
