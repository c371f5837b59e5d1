/*
 * Plays the game by itself, turning what the scene shows into joystick values, taps and menu
 * clicks. Step first ends a tap begun on its previous call, then runs the level or the menu half,
 * depending on whether a PlayerController exists. In a level, Look refreshes the map, player and
 * mob fields, Choose picks a goal and its cell, Plan searches a path there and Follow steers along
 * it; TryBuild takes over once the player stands on a build cell. These steps read what Look
 * stored, so they need it to have succeeded in the same frame.
 */
#include "game/player/AutoPlayer.h"

#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/map/MapHandler.h"
#include "game/mobs/MobCreator.h"
#include "game/player/InventoryStrip.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace game {

namespace {
// In frames of the headless run (60 a second).
constexpr int32_t STEER_MIN = 40, STEER_MAX = 200;
constexpr int32_t PRESS_MIN = 240, PRESS_MAX = 900;
constexpr int32_t STAND_PERCENT = 30;
constexpr int64_t REPLAN_FRAMES = 20;
constexpr int64_t STILL_BEFORE_TAP = 4;      // frames standing still before an item tap
constexpr int64_t AFTER_PLACING = 110;       // the place animation and the step back
constexpr int64_t STAND_TO_ATTACK = 90;
constexpr int64_t STUCK_FRAMES = 90;
constexpr float LOOK_RADIUS = 9.0f;          // how far it takes notice of mobs and gems
constexpr float ATTACK_REACH = 3.0f;         // mobs this near are worth standing still for
constexpr float DANGER = 4.5f;               // with low health, mobs this near are fled from
constexpr float LOW_HEALTH = 0.4f;
// Wider than the 0.12 at which Follow drops the last cell, so TryBuild takes over before the path
// runs out.
constexpr float ON_CELL = 0.3f;
constexpr float SPREAD = 1.9f;               // towers keep this far apart
constexpr int MAX_SEEN = 64;
} // namespace

using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;

AutoPlayer::AutoPlayer(uint64_t seed) : _random(seed ^ 0xA070'F1A7'E25Eull) {}

void AutoPlayer::Step(int64_t frame)
{
    // The release waits for the next call so that press and release fall in different frames. It
    // comes before the scene check, so a tap is ended even when no scene is active.
    if (_tapHeld) {
        engine::Input::QueuePointerButton(false);
        _tapHeld = false;
    }
    if (!engine::SceneManager::Instance().HasActive()) return;
    if (engine::FindObjectOfType<PlayerController>()) StepLevel(frame);
    else StepMenu(frame);
}

// ---- Inputs ------------------------------------------------------------------------------

void AutoPlayer::Steer(Vec2 value)
{
    if (value.x == _stick.x && value.y == _stick.y) return;
    _stick = value;
    ++_joystickChanges;
    engine::Input::SetScriptedJoystick(value);
}

void AutoPlayer::Tap(const Vec2& screen)
{
    engine::Input::QueuePointerMove(screen);
    engine::Input::QueuePointerButton(true);
    _tapHeld = true;
}

// ---- Menus -------------------------------------------------------------------------------

void AutoPlayer::StepMenu(int64_t frame)
{
    if (frame >= _nextSteer) {
        SteerRandomly();
        _nextSteer = frame + _random.Range(STEER_MIN, STEER_MAX);
    }
    if (frame >= _nextPress) {
        PressSomething();
        _nextPress = frame + _random.Range(PRESS_MIN, PRESS_MAX);
    }
}

void AutoPlayer::SteerRandomly()
{
    if (_random.Range(0, 100) < STAND_PERCENT) {
        Steer({0.0f, 0.0f});
        return;
    }
    const float angle = _random.Range(0.0f, 6.2831853f);
    const float push = _random.Range(0.3f, 1.0f);
    Steer({std::cos(angle) * push, std::sin(angle) * push});
}

void AutoPlayer::PressSomething()
{
    std::vector<engine::Button*> buttons;
    engine::ActiveScene().FindObjectsOfType<engine::Button>(buttons);
    std::vector<engine::Button*> usable;
    for (engine::Button* b : buttons) {
        if (b->Interactable && b->IsActiveAndEnabled()) usable.push_back(b);
    }
    if (usable.empty()) return;
    engine::Button* pick = usable[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(usable.size())))];
    // The name is read before the click, whose handler may do away with the button.
    _presses.push_back(pick->GetGameObject().Name());
    pick->Click();
}

// ---- Looking at the level ----------------------------------------------------------------

bool AutoPlayer::Look()
{
    // False without a player, a map or its grid, and for a dead player; StepLevel then lets go of
    // the stick.
    const PlayerController* player = engine::FindObjectOfType<PlayerController>();
    _map = engine::FindObjectOfType<MapHandler>();
    if (!player || !_map || !_map->HasGrid()) return false;
    if (_seenMap.Get() != _map) {
        // A new stage: what was learnt about the last one's cells no longer holds.
        _seenMap = _map;
        _refused.clear();
        _path.clear();
        _target = {-1, -1};
        _goal = Goal::None;
    }
    _player = player->GetTransform().Position();
    const auto* health = player->GetComponent<PlayerHealthHandler>();
    // Without a handler or a positive maximum the health counts as full, so Choose does not flee
    // and nothing is divided by zero.
    _healthFraction = health && health->MaxHealth() > 0.0f ? health->Health() / health->MaxHealth() : 1.0f;
    if (health && health->IsDead()) return false;
    // _nearestMob keeps its old value when nothing is found, so read it only while _hasMobNear is
    // true.
    _hasMobNear = FindNearest(engine::Layers::GetMask({"Mob"}).Value, LOOK_RADIUS, _nearestMob);
    return true;
}

bool AutoPlayer::FindNearest(int layerMask, float radius, Vec3& out) const
{
    engine::Collider* seen[MAX_SEEN];
    const int count = engine::Physics::OverlapSphere(_player, radius, seen, MAX_SEEN,
                                                     engine::LayerMask{static_cast<uint32_t>(layerMask)});
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const Vec3 at = seen[i]->GetTransform().Position();
        const float d = Vec3::SqrDistance(at, _player);
        if (d < best) {
            best = d;
            out = at;
        }
    }
    return count > 0;
}

Vec2i AutoPlayer::CellOf(const Vec3& position) const
{
    const GroundObject* cell = _map->GetGroundFromPosition(position);
    return cell ? cell->GridPosition : Vec2i{-1, -1};
}

Vec3 AutoPlayer::CentreOf(Vec2i cell) const { return _map->Cell(cell.x, cell.y).Trigger->GetTransform().Position(); }

bool AutoPlayer::Walkable(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= _map->CountX() || y >= _map->CountZ()) return false;
    const GroundObject& cell = _map->Cell(x, y);
    // A taken cell has its trigger off: a tower stands there.
    return cell.ContainsType(MobType::WALKING) && cell.Trigger && cell.Trigger->Enabled();
}

// ---- Playing -----------------------------------------------------------------------------

void AutoPlayer::StepLevel(int64_t frame)
{
    if (!Look()) {
        Steer({0.0f, 0.0f});
        return;
    }
    const Goal goal = Choose(frame);
    // A new goal plans at once instead of waiting out the rest of the 20 frames.
    if (goal != _goal) {
        _goal = goal;
        _replanAt = frame;
    }
    switch (_goal) {
    case Goal::None:
    case Goal::Attack: Steer({0.0f, 0.0f}); return;
    case Goal::Build:
        // True means the player is on the cell, waiting or tapping, so there is no walking this
        // frame; false goes on to the path below.
        if (TryBuild(frame)) return;
        break;
    default: break;
    }
    if (frame >= _replanAt) {
        _replanAt = frame + REPLAN_FRAMES;
        if (!Plan()) {
            // ChooseBuildCell skips a refused cell until the stage changes, so the same
            // unreachable choice does not come back.
            if (_goal == Goal::Build) _refused.push_back(_target);
            _target = {-1, -1};
            Steer({0.0f, 0.0f});
            return;
        }
    }
    // Walking into a wall for a while: give the goal up for another.
    if (frame >= _progressCheckAt) {
        // Less than 0.2 covered since the last check, with cells still to walk, counts as stuck.
        // Clearing the path makes Follow release the stick until the next plan.
        if (Vec3::Distance(_player, _progressMark) < 0.2f && !_path.empty()) {
            if (_goal == Goal::Build) _refused.push_back(_target);
            _target = {-1, -1};
            _path.clear();
        }
        _progressMark = _player;
        _progressCheckAt = frame + STUCK_FRAMES;
    }
    Follow();
}

// The order of the tests is the priority: flee, wait out a placing, gem, build, attack, close in.
// The goals that walk also get their cell in _target here.
AutoPlayer::Goal AutoPlayer::Choose(int64_t frame)
{
    if (_healthFraction < LOW_HEALTH && _hasMobNear && Vec3::Distance(_nearestMob, _player) < DANGER) {
        // The flee cell is kept while the flight lasts; choosing again each frame could make it
        // jump about as the mob moves.
        if (_goal != Goal::Flee || _target.x < 0) ChooseFleeCell();
        return Goal::Flee;
    }
    if (frame < _buildPauseUntil) return Goal::None; // placing: stand still until it is done
    Vec3 gem;
    if (FindNearest(engine::Layers::GetMask({"Pickup"}).Value, LOOK_RADIUS, gem)) {
        _target = CellOf(gem);
        if (_target.x >= 0) return Goal::Gem;
    }
    const bool affordable = InventoryStrip::instance &&
                            std::any_of(InventoryStrip::instance->Slots().begin(), InventoryStrip::instance->Slots().end(),
                                        [](const auto& slot) { return slot && slot->Usable(); });
    // A build cell is kept until it is used or given up; a new one is sought only when _target was
    // cleared or the goal was another.
    if (affordable && (_goal == Goal::Build ? _target.x >= 0 || ChooseBuildCell() : ChooseBuildCell())) return Goal::Build;
    if (_hasMobNear && Vec3::Distance(_nearestMob, _player) < ATTACK_REACH) {
        // Renewed on each frame with a mob in reach, so the player stands on for 90 frames after
        // the last one left, unless an earlier test wins.
        _standUntil = frame + STAND_TO_ATTACK;
        return Goal::Attack;
    }
    if (frame < _standUntil) return Goal::Attack;
    if (_hasMobNear) {
        // Close in on the nearest mob until it is in reach.
        _target = CellOf(_nearestMob);
        if (_target.x >= 0) return Goal::Roam;
    }
    return Goal::None;
}

// The lowest score wins. A cell 4 from the player and 2.5 from the nearest spawner scores 1.4 + 0
// = 1.4; one 1 away and 5 from the spawner scores 0.35 + 2.5 = 2.85 and loses.
bool AutoPlayer::ChooseBuildCell()
{
    std::vector<MobCreator*> spawners;
    _map->FindInLevel(spawners);
    std::vector<Vec3> towers;
    for (int32_t x = 0; x < _map->CountX(); ++x) {
        for (int32_t y = 0; y < _map->CountZ(); ++y) {
            const GroundObject& cell = _map->Cell(x, y);
            if (cell.ContainsType(MobType::WALKING) && cell.Trigger && !cell.Trigger->Enabled())
                towers.push_back(cell.Trigger->GetTransform().Position());
        }
    }
    float best = std::numeric_limits<float>::infinity();
    Vec2i choice{-1, -1};
    for (int32_t x = 0; x < _map->CountX(); ++x) {
        for (int32_t y = 0; y < _map->CountZ(); ++y) {
            // Walkable has proved the trigger that CentreOf reads below, so this test must stay
            // first.
            if (!Walkable(x, y) || _map->Cell(x, y).MapObject->Busy()) continue;
            if (std::find(_refused.begin(), _refused.end(), Vec2i{x, y}) != _refused.end()) continue;
            const Vec3 at = CentreOf({x, y});
            if (std::any_of(towers.begin(), towers.end(), [&](const Vec3& t) { return Vec3::Distance(t, at) < SPREAD; }))
                continue;
            // Near where the mobs come from, but not on a spawner; not too far to walk.
            float score = 0.35f * Vec3::Distance(at, _player);
            if (!spawners.empty()) {
                float fromSpawners = std::numeric_limits<float>::infinity();
                for (const MobCreator* s : spawners) {
                    const Vec3 p = s->GetTransform().Position();
                    fromSpawners = std::min(fromSpawners, std::hypot(p.x - at.x, p.z - at.z));
                }
                if (fromSpawners < 1.5f) continue;
                score += std::abs(fromSpawners - 2.5f);
            }
            if (score < best) {
                best = score;
                choice = {x, y};
            }
        }
    }
    _target = choice;
    return choice.x >= 0;
}

bool AutoPlayer::ChooseFleeCell()
{
    // The reachable cell a few steps away that is farthest from the nearest mob.
    const Vec2i start = CellOf(_player);
    if (start.x < 0) return false;
    float best = -1.0f;
    Vec2i choice{-1, -1};
    for (int32_t dx = -4; dx <= 4; ++dx) {
        for (int32_t dy = -4; dy <= 4; ++dy) {
            const Vec2i c{start.x + dx, start.y + dy};
            if (!Walkable(c.x, c.y)) continue;
            const float d = Vec3::Distance(CentreOf(c), _nearestMob);
            if (d > best) {
                best = d;
                choice = c;
            }
        }
    }
    _target = choice;
    return choice.x >= 0;
}

bool AutoPlayer::TryBuild(int64_t frame)
{
    if (_target.x < 0) return false;
    if (!Walkable(_target.x, _target.y)) {
        _target = {-1, -1};
        return false;
    }
    const Vec3 centre = CentreOf(_target);
    if (std::hypot(centre.x - _player.x, centre.z - _player.z) > ON_CELL) {
        _stillSince = -1;
        return false;
    }
    // On the cell: let go of the stick, wait until the player stands, then tap the first lit
    // item button.
    Steer({0.0f, 0.0f});
    if (_stillSince < 0) _stillSince = frame;
    // Arriving on frame 100, the tap comes on frame 104.
    if (frame - _stillSince < STILL_BEFORE_TAP) return true;
    // One of the lit buttons, so the towers placed vary.
    std::vector<const engine::UiRect*> lit;
    // The strip exists here, because Choose gives Build only after finding a usable slot in it
    // this same frame.
    for (const auto& slot : InventoryStrip::instance->Slots()) {
        const auto* rect = slot && slot->Usable() ? slot->GetComponent<engine::UiRect>() : nullptr;
        if (rect) lit.push_back(rect);
    }
    if (!lit.empty()) {
        Vec2 min, max;
        lit[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(lit.size())))]->ScreenRect(min, max);
        Tap((min + max) * 0.5f);
        ++_itemTaps;
    }
    // Cleared whether or not a button was tapped. The pause then holds Choose at None for 110
    // frames, unless it has to flee.
    _stillSince = -1;
    _target = {-1, -1};
    _buildPauseUntil = frame + AFTER_PLACING;
    return true;
}

// Breadth-first search: each step costs the same, so the first way found to a cell is a shortest
// one. When the player already stands on the target it returns true with an empty path.
bool AutoPlayer::Plan()
{
    _path.clear();
    const Vec2i start = CellOf(_player);
    if (start.x < 0 || _target.x < 0) return false;
    const int32_t nx = _map->CountX(), nz = _map->CountZ();
    // With nz = 10 the cell (3, 4) has index 34, and the way back below gives 34 / 10 = 3 and 34 %
    // 10 = 4.
    const auto index = [nz](Vec2i c) { return c.x * nz + c.y; };
    _visit.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz), -1);
    std::deque<Vec2i> open{start};
    _visit[static_cast<size_t>(index(start))] = index(start);
    static constexpr Vec2i SIDES[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const Vec2i c = open.front();
        open.pop_front();
        if (c == _target) break;
        for (const Vec2i& s : SIDES) {
            const Vec2i n{c.x + s.x, c.y + s.y};
            // The goal itself may be a gem lying on any open cell.
            if (!Walkable(n.x, n.y) || _visit[static_cast<size_t>(index(n))] >= 0) continue;
            _visit[static_cast<size_t>(index(n))] = index(c);
            open.push_back(n);
        }
    }
    if (_visit[static_cast<size_t>(index(_target))] < 0) return false;
    // Goes from the target back to the start, which is left out, so back() is the first step.
    for (Vec2i c = _target; c != start;) {
        _path.push_back(c);
        const int32_t from = _visit[static_cast<size_t>(index(c))];
        c = {from / nz, from % nz};
    }
    return true;
}

void AutoPlayer::Follow()
{
    while (!_path.empty()) {
        const Vec3 next = CentreOf(_path.back());
        const float dx = next.x - _player.x, dz = next.z - _player.z;
        const float d = std::hypot(dx, dz);
        // The last cell is walked onto slowly, so the player stops on its centre.
        const bool last = _path.size() == 1;
        if (d < (last ? 0.12f : 0.35f)) {
            _path.pop_back();
            continue;
        }
        // At 0.4 from the last centre the push is 0.6; from about 0.53 outward it stays 0.8, and
        // close in it does not fall below 0.2.
        const float push = last ? std::clamp(d * 1.5f, 0.2f, 0.8f) : 1.0f;
        // d is at least 0.12 here, so nothing is divided by zero. World z goes to the stick's y.
        Steer({dx / d * push, dz / d * push});
        return;
    }
    // No cells are left; without this the last push would stay on the stick.
    Steer({0.0f, 0.0f});
}

} // namespace game
