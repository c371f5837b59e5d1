#include "game/drivers/AutoPlayer.h"

#include "engine/physics/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldText.h"
#include "game/mobs/EndlessMobCreator.h"
#include "game/flow/HubManager.h"
#include "game/map/MapHandler.h"
#include "game/economy/CurrencySystem.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopItem.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/mobs/MobCreator.h"
#include "game/ui/GlobalUI.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/world/EssentialObject.h"
#include "game/world/PortalObject.h"
#include "game/world/PotObject.h"
#include "game/world/TutorialObject.h"
#include "game/placeable/WorldObjectData.h"

#include <algorithm>
#include <cmath>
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
constexpr int64_t STUCK_FRAMES = 45;       // under 0.2 m walked in this long: stuck
constexpr int64_t AVOID_FRAMES = 300;       // how long a cell found in the way is walked round
constexpr int64_t PATROL_LEG = 180;         // the passive player turns at the latest after this long
constexpr int64_t PANEL_LOOK = 45;           // a panel shows this long before its control is tapped
constexpr int64_t BUILD_LOOK = 30;           // between looks for a build cell while none is found
constexpr int64_t GUARD_LOOK = 60;           // between looks for a cell beside the essential
constexpr int64_t SHOP_TAP = 40;             // between taps in the skin shop
constexpr float ATTACK_REACH = 3.0f;         // mobs this near are worth standing still for
constexpr float DANGER = 4.5f;               // with low health, mobs this near are fled from
constexpr float TOO_CLOSE = 1.7f;            // mobs this near are stepped away from
constexpr float LOW_HEALTH = 0.4f;
constexpr float ON_CELL = 0.3f;
constexpr float SPREAD = 1.9f;               // towers keep this far apart
constexpr float SPAWNER_CLEARANCE = 3.0f;    // towers stand at least this far from a spawner
constexpr float BUILD_RING = 3.0f;           // towers stand about this far from an essential
constexpr float GUARD_NEAR = 1.4f, GUARD_FAR = 2.6f; // where it waits beside an essential
constexpr float PATROL_RADIUS = 3.5f;        // how far from a spawner the passive player walks
constexpr float MAP_RADIUS = 64.0f;          // far enough to see a whole stage
constexpr const char* LEVEL_PORTAL_CAPTION = "Level";
// The distance over the ground from `at` to the nearest of `objects`; infinite for none.
template <class T>
float FlatDistance(const std::vector<engine::Ref<T>>& objects, const engine::Vec3& at)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& object : objects) {
        if (!object) continue;
        const engine::Vec3 p = object->GetTransform().Position();
        nearest = std::min(nearest, std::hypot(p.x - at.x, p.z - at.z));
    }
    return nearest;
}
} // namespace

using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;

AutoPlayer::AutoPlayer(uint64_t seed, Mode mode) : _mode(mode), _random(seed ^ 0xA070'F1A7'E25Eull) {}

void AutoPlayer::Step(int64_t frame)
{
    _hands.LetGo();
    if (!engine::SceneManager::Instance().HasActive()) return;
    if (_eyes.Refresh(frame)) {
        Forget();
        if (!_eyes.View.ArenaSpawners.empty()) _arenaPlayed = true;
    }
    if (PressPanel(frame)) {
        _hands.Steer({0.0f, 0.0f});
        return;
    }
    if (_eyes.View.Player) StepScene(frame);
    else StepMenu(frame);
}

// ---- Inputs ------------------------------------------------------------------------------

bool AutoPlayer::TapNamed(const std::string& name)
{
    for (const auto& button : _eyes.View.Buttons) {
        if (button && button->IsActiveAndEnabled() && button->GetGameObject().Name() == name)
            return _hands.TapObject(button->GetGameObject());
    }
    return false;
}

bool AutoPlayer::ChooseTowers()
{
    // The towers to carry: the one the tutorial mark asks for first, then (unless passive)
    // the others in the panel's order, as many as the panel takes.
    const TowerSelectionManager* panel = _eyes.View.Selection.Get();
    if (!panel) return false;
    std::vector<std::string> wanted;
    for (const auto& mark : _eyes.View.Marks) {
        if (!mark || !mark->GetGameObject().ActiveInHierarchy() || !mark->TowerExample()) continue;
        if (const auto* data = mark->TowerExample()->GetComponent<WorldObjectData>())
            wanted.push_back(TowerSelectionManager::PANEL_PREFIX + data->ItemName());
    }
    if (_mode == Mode::ACTIVE) {
        for (const auto& item : panel->AvailableItems()) {
            if (item && wanted.size() < static_cast<size_t>(TowerSelectionManager::MAX_SELECTED) &&
                std::find(wanted.begin(), wanted.end(), item->GetGameObject().Name()) == wanted.end())
                wanted.push_back(item->GetGameObject().Name());
        }
    }
    for (const std::string& name : wanted) {
        const auto chosen = [&](const auto& item) { return item && item->GetGameObject().Name() == name; };
        if (std::any_of(panel->SelectedItems().begin(), panel->SelectedItems().end(), chosen)) continue;
        const auto available = std::find_if(panel->AvailableItems().begin(), panel->AvailableItems().end(), chosen);
        if (available != panel->AvailableItems().end() && _hands.TapObject((*available)->GetGameObject())) return true;
    }
    return false;
}

bool AutoPlayer::Shop()
{
    if (_mode != Mode::ACTIVE || !_eyes.View.Selection) return false;
    const engine::GameObject* control = _shopper.NextTap(*_eyes.View.Selection);
    return control && _hands.TapObject(*control);
}

bool AutoPlayer::PressPanel(int64_t frame)
{
    const engine::Button* shown = nullptr;
    for (const auto& button : _eyes.View.Buttons) {
        if (button && button->IsActiveAndEnabled() && button->Interactable) shown = button.Get();
    }
    if (!shown) {
        _panelSince = -1;
        return false;
    }
    if (_panelSince < 0) _panelSince = frame;
    // A person reads the panel first; a tap that did not take is tried again as late. On the
    // towers panel the towers are chosen one tap at a time before the start.
    if (frame - _panelSince >= PANEL_LOOK) {
        const std::string& name = shown->GetGameObject().Name();
        if (name != AutoPlayerEyes::START_BUTTON || (!Shop() && !ChooseTowers())) TapNamed(name);
        _panelSince = frame;
    }
    return true;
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
        _hands.Steer({0.0f, 0.0f});
        return;
    }
    const float angle = _random.Range(0.0f, 6.2831853f);
    const float push = _random.Range(0.3f, 1.0f);
    _hands.Steer({std::cos(angle) * push, std::sin(angle) * push});
}

void AutoPlayer::PressSomething()
{
    std::vector<engine::Button*> buttons;
    engine::ActiveScene().FindObjectsOfType<engine::Button>(buttons);
    std::vector<const engine::UiRect*> usable;
    std::vector<engine::Button*> named;
    for (engine::Button* b : buttons) {
        const auto* rect = b->GetComponent<engine::UiRect>();
        if (rect && b->Interactable && b->IsActiveAndEnabled()) {
            usable.push_back(rect);
            named.push_back(b);
        }
    }
    if (usable.empty()) return;
    const auto pick = static_cast<size_t>(_random.Range(0, static_cast<int32_t>(usable.size())));
    _hands.TapObject(named[pick]->GetGameObject());
}

// ---- Looking at the scene ----------------------------------------------------------------

void AutoPlayer::Forget()
{
    _refused.clear();
    _avoid.clear();
    _path.clear();
    _target = {-1, -1};
    _wantItem.clear();
    _goal = Goal::None;
    _panelSince = -1;
    _shopper.Reset();
    _buildPauseUntil = _standUntil = _buildLookAt = 0;
    _skinTapped = false;
    _shopTapAt = 0;
}

bool AutoPlayer::Reserved(Vec2i cell) const
{
    // The portal's cell and a waiting tutorial mark's cell are kept free.
    for (const auto& portal : _eyes.View.Portals) {
        if (portal && _eyes.CellOf(portal->GetTransform().Position()) == cell) return true;
    }
    for (const auto& mark : _eyes.View.Marks) {
        if (mark && mark->GetGameObject().ActiveInHierarchy() && _eyes.CellOf(mark->GetTransform().Position()) == cell)
            return true;
    }
    return false;
}

// ---- Playing -----------------------------------------------------------------------------

void AutoPlayer::StepScene(int64_t frame)
{
    _frame = frame;
    if (!_eyes.Glance() || Shopping(frame)) {
        _hands.Steer({0.0f, 0.0f});
        return;
    }
    const Goal goal = Choose(frame);
    if (goal != _goal) {
        _goal = goal;
        _replanAt = frame;
        _path.clear();
    }
    switch (_goal) {
    case Goal::None:
    case Goal::Attack: _hands.Steer({0.0f, 0.0f}); return;
    case Goal::Patrol: Patrol(frame); return;
    case Goal::Tutorial:
    case Goal::Build:
        if (TryBuild(frame)) return;
        break;
    default: break;
    }
    if (frame >= _replanAt) {
        _replanAt = frame + REPLAN_FRAMES;
        if (!Plan()) {
            if (_goal == Goal::Build || _goal == Goal::Pot) _refused.push_back(_target);
            _target = {-1, -1};
            _hands.Steer({0.0f, 0.0f});
            return;
        }
    }
    // Walking into a wall for a while: give the goal up for another.
    if (frame >= _progressCheckAt) {
        if (Vec3::Distance(_eyes.Player, _progressMark) < 0.2f && !_path.empty()) {
            if (_goal == Goal::Build || _goal == Goal::Pot) _refused.push_back(_target);
            // Something the grid does not show stands in the way (a mob, a stopped wagon):
            // the next plan walks round that cell for a while.
            _avoid.push_back({_path.back(), frame + AVOID_FRAMES});
            _replanAt = frame;
            _target = {-1, -1};
            _path.clear();
        }
        _progressMark = _eyes.Player;
        _progressCheckAt = frame + STUCK_FRAMES;
    }
    Follow();
}

AutoPlayer::Goal AutoPlayer::Choose(int64_t frame)
{
    if (frame < _buildPauseUntil) return Goal::None; // placing: stand still until it is done
    if (ChooseTutorial()) return Goal::Tutorial;
    if (ChoosePortal()) return Goal::Portal;
    if (_mode == Mode::PASSIVE) return Goal::Patrol;
    _wantItem.clear();
    // Out of a mob's reach it can throw at it; too close, or hurt, it gets away first.
    const float nearest = _eyes.MobNear ? Vec3::Distance(_eyes.NearestMob, _eyes.Player) : AutoPlayerEyes::LOOK_RADIUS;
    if (nearest < TOO_CLOSE || (_eyes.HealthFraction < LOW_HEALTH && nearest < DANGER)) {
        if (_goal != Goal::Flee || _target.x < 0) ChooseFleeCell();
        return Goal::Flee;
    }
    Vec3 gem;
    if (_eyes.FindNearest(engine::Layers::GetMask({"Pickup"}).Value, AutoPlayerEyes::LOOK_RADIUS, gem)) {
        _target = _eyes.CellOf(gem);
        if (_target.x >= 0) return Goal::Gem;
    }
    const bool affordable = std::any_of(_eyes.ItemPanels().begin(), _eyes.ItemPanels().end(),
                                        [](const auto& panel) { return panel && panel->Usable(); });
    if (affordable) {
        if (_goal == Goal::Build && _target.x >= 0) return Goal::Build;
        if (frame >= _buildLookAt) {
            if (ChooseBuildCell()) return Goal::Build;
            _buildLookAt = frame + BUILD_LOOK;
        }
    }
    if (!_eyes.MobNear && ChoosePot()) return Goal::Pot;
    if (_eyes.MobNear && Vec3::Distance(_eyes.NearestMob, _eyes.Player) < ATTACK_REACH) {
        _standUntil = frame + STAND_TO_ATTACK;
        return Goal::Attack;
    }
    if (frame < _standUntil) return Goal::Attack;
    // In the arena every mob hunts the player: it waits for them where it stands and throws,
    // which outlasts walking up to them (it throws only while standing).
    if (_eyes.MobNear && _eyes.View.ArenaSpawners.empty()) {
        // Close in on the nearest mob until it is in reach.
        _target = _eyes.CellOf(_eyes.NearestMob);
        if (_target.x >= 0) return Goal::Roam;
    }
    if (_goal == Goal::Guard && _target.x >= 0 && frame < _replanAt + GUARD_LOOK) return Goal::Guard;
    if (ChooseGuardCell()) return Goal::Guard;
    return Goal::None;
}

bool AutoPlayer::ChooseTutorial()
{
    // The mark names the tower it asks for; the item button of that name places it.
    for (const auto& mark : _eyes.View.Marks) {
        if (!mark || !mark->GetGameObject().ActiveInHierarchy() || !mark->TowerExample()) continue;
        const auto* data = mark->TowerExample()->GetComponent<WorldObjectData>();
        if (!data) return false;
        const auto& slots = _eyes.ItemPanels();
        const bool carried = std::any_of(slots.begin(), slots.end(), [&](const auto& slot) {
            return slot && slot->Usable() && slot->GetGameObject().Name() == data->ItemName();
        });
        if (!carried) return false;
        _wantItem = data->ItemName();
        _target = _eyes.CellOf(mark->GetTransform().Position());
        return _target.x >= 0;
    }
    return false;
}

bool AutoPlayer::ChoosePortal()
{
    // The level's open exit; in the hub the open arena once a run (its first visit), else the
    // open portal to the next level.
    const PortalObject* choice = nullptr;
    for (const auto& portal : _eyes.View.Portals) {
        if (!portal || !portal->IsOpen() || !portal->GetGameObject().ActiveInHierarchy()) continue;
        const std::string caption = portal->Caption();
        if (!_arenaPlayed && caption == HubManager::ENDLESS_CAPTION) {
            choice = portal.Get();
            break;
        }
        if (!choice || caption.rfind(LEVEL_PORTAL_CAPTION, 0) == 0) choice = portal.Get();
    }
    if (!choice) return false;
    _target = _eyes.CellOf(choice->GetTransform().Position());
    return _target.x >= 0;
}

bool AutoPlayer::ChoosePot()
{
    // Walked into, a pot breaks; the bonus it drops is then a pickup like a gem.
    float best = std::numeric_limits<float>::infinity();
    Vec2i choice{-1, -1};
    for (const auto& pot : _eyes.View.Pots) {
        if (!pot || pot->IsDestroyed() || !pot->GetGameObject().ActiveInHierarchy()) continue;
        const Vec3 at = pot->GetTransform().Position();
        const Vec2i cell = _eyes.CellOf(at);
        if (cell.x < 0 || std::find(_refused.begin(), _refused.end(), cell) != _refused.end()) continue;
        const float d = std::hypot(at.x - _eyes.Player.x, at.z - _eyes.Player.z);
        if (d < best) {
            best = d;
            choice = cell;
        }
    }
    _target = choice;
    return choice.x >= 0;
}

int32_t AutoPlayer::SkinToBuy() const
{
    const game::Shop* shop = _eyes.View.SkinShop.Get();
    const CurrencySystem* currency = _eyes.View.Currency.Get();
    if (!shop || !currency || !currency->HasMoney(static_cast<float>(shop->ItemCost()))) return -1;
    for (const auto& item : shop->Items()) {
        if (item && !shop->IsPurchased(item->index)) return item->index;
    }
    return -1;
}

bool AutoPlayer::Shopping(int64_t frame)
{
    // Only where the shop has its own button on screen (the hub), as a person would see it.
    const engine::Button* opener = _eyes.View.ShopOpener.Get();
    const game::Shop* shop = _eyes.View.SkinShop.Get();
    if (!opener || !shop || _mode == Mode::PASSIVE) return false;
    const bool open = _eyes.View.ShopCloser && _eyes.View.ShopCloser->IsActiveAndEnabled();
    const int32_t wanted = _skinTapped ? -1 : SkinToBuy();
    if (wanted < 0 && !open) return false;
    if (frame < _shopTapAt) return true;
    _shopTapAt = frame + SHOP_TAP;
    if (!open) return _hands.TapObject(opener->GetGameObject());
    if (wanted < 0) return _hands.TapObject(_eyes.View.ShopCloser->GetGameObject());
    for (const auto& item : shop->Items()) {
        if (item && item->index == wanted) {
            _skinTapped = true;
            return _hands.TapObject(item->GetGameObject());
        }
    }
    return false;
}

bool AutoPlayer::ChooseBuildCell()
{
    std::vector<Vec3> towers;
    for (int32_t x = 0; x < _eyes.Map->CountX(); ++x) {
        for (int32_t y = 0; y < _eyes.Map->CountZ(); ++y) {
            const GroundObject& cell = _eyes.Map->Cell(x, y);
            if (cell.ContainsType(MobType::WALKING) && cell.Trigger && !cell.Trigger->Enabled())
                towers.push_back(cell.Trigger->GetTransform().Position());
        }
    }
    float best = std::numeric_limits<float>::infinity();
    Vec2i choice{-1, -1};
    for (int32_t x = 0; x < _eyes.Map->CountX(); ++x) {
        for (int32_t y = 0; y < _eyes.Map->CountZ(); ++y) {
            if (!_eyes.Walkable(x, y) || _eyes.Map->Cell(x, y).MapObject->Busy()) continue;
            if (std::find(_refused.begin(), _refused.end(), Vec2i{x, y}) != _refused.end()) continue;
            if (Reserved({x, y})) continue;
            const Vec3 at = _eyes.CentreOf({x, y});
            if (std::any_of(towers.begin(), towers.end(), [&](const Vec3& t) { return Vec3::Distance(t, at) < SPREAD; }))
                continue;
            // Where the mobs come to: a few steps out from an essential, away from the spawners
            // (mobs come out there), and not too far to walk.
            float score = 0.35f * Vec3::Distance(at, _eyes.Player);
            if (FlatDistance(_eyes.View.Spawners, at) < SPAWNER_CLEARANCE) continue;
            const float fromEssentials = FlatDistance(_eyes.View.Essentials, at);
            if (fromEssentials < GUARD_NEAR) continue;
            if (std::isfinite(fromEssentials)) score += std::abs(fromEssentials - BUILD_RING);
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
    const Vec2i start = _eyes.CellOf(_eyes.Player);
    if (start.x < 0) return false;
    float best = -1.0f;
    Vec2i choice{-1, -1};
    for (int32_t dx = -4; dx <= 4; ++dx) {
        for (int32_t dy = -4; dy <= 4; ++dy) {
            const Vec2i c{start.x + dx, start.y + dy};
            if (!_eyes.Walkable(c.x, c.y)) continue;
            const float d = Vec3::Distance(_eyes.CentreOf(c), _eyes.NearestMob);
            if (d > best) {
                best = d;
                choice = c;
            }
        }
    }
    _target = choice;
    return choice.x >= 0;
}

bool AutoPlayer::ChooseGuardCell()
{
    // Beside the essential nearest to the player: the mobs come for it.
    const EssentialObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& e : _eyes.View.Essentials) {
        if (!e) continue;
        const float d = Vec3::Distance(e->GetTransform().Position(), _eyes.Player);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = e.Get();
        }
    }
    if (!nearest) return false;
    const Vec3 at = nearest->GetTransform().Position();
    const Vec2i centre = _eyes.CellOf(at);
    if (centre.x < 0) return false;
    float best = std::numeric_limits<float>::infinity();
    Vec2i choice{-1, -1};
    for (int32_t dx = -3; dx <= 3; ++dx) {
        for (int32_t dy = -3; dy <= 3; ++dy) {
            const Vec2i c{centre.x + dx, centre.y + dy};
            if (!_eyes.Walkable(c.x, c.y) || Reserved(c)) continue;
            const Vec3 p = _eyes.CentreOf(c);
            const float fromEssential = std::hypot(p.x - at.x, p.z - at.z);
            if (fromEssential < GUARD_NEAR || fromEssential > GUARD_FAR) continue;
            const float d = Vec3::Distance(p, _eyes.Player);
            if (d < best) {
                best = d;
                choice = c;
            }
        }
    }
    _target = choice;
    return choice.x >= 0;
}

void AutoPlayer::ChoosePatrolCell()
{
    // A random open cell near where the mobs come from: a spawner that is releasing them,
    // else the nearest mob, else the spawner nearest to the player.
    _target = {-1, -1};
    Vec3 centre;
    bool found = false;
    for (const auto& spawner : _eyes.View.Spawners) {
        if (spawner && spawner->Generating()) {
            centre = spawner->GetTransform().Position();
            found = true;
            break;
        }
    }
    if (!found) found = _eyes.FindNearest(engine::Layers::GetMask({"Mob"}).Value, MAP_RADIUS, centre);
    for (const auto& spawner : _eyes.View.Spawners) {
        if (found || !spawner) continue;
        centre = spawner->GetTransform().Position();
        found = true;
    }
    if (!found) return;
    std::vector<Vec2i> cells;
    const Vec2i c = _eyes.CellOf(centre);
    const auto reach = static_cast<int32_t>(PATROL_RADIUS);
    for (int32_t dx = -reach; dx <= reach; ++dx) {
        for (int32_t dy = -reach; dy <= reach; ++dy) {
            const Vec2i n{c.x + dx, c.y + dy};
            if (_eyes.Walkable(n.x, n.y) && !Reserved(n) && std::hypot(float(dx), float(dy)) >= 1.5f) cells.push_back(n);
        }
    }
    if (!cells.empty()) _target = cells[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(cells.size())))];
}

void AutoPlayer::Patrol(int64_t frame)
{
    // Never lets go of the stick: the next leg is planned before the last one ends.
    const Vec2i here = _eyes.CellOf(_eyes.Player);
    if (_path.empty() || here == _target || frame >= _turnAt) {
        ChoosePatrolCell();
        if (!Plan()) _path.clear();
        _turnAt = frame + PATROL_LEG;
    }
    while (!_path.empty()) {
        const Vec3 next = _eyes.CentreOf(_path.back());
        const float dx = next.x - _eyes.Player.x, dz = next.z - _eyes.Player.z;
        const float d = std::hypot(dx, dz);
        if (d < 0.35f) {
            _path.pop_back();
            continue;
        }
        _hands.Steer({dx / d, dz / d});
        return;
    }
    // Nowhere to go: walk on the way it was going, or any way.
    if (_hands.Stick().x == 0.0f && _hands.Stick().y == 0.0f) SteerRandomly();
    if (_hands.Stick().x == 0.0f && _hands.Stick().y == 0.0f) _hands.Steer({1.0f, 0.0f});
}

bool AutoPlayer::TryBuild(int64_t frame)
{
    if (_target.x < 0) return false;
    if (!_eyes.Walkable(_target.x, _target.y)) {
        _target = {-1, -1};
        return false;
    }
    const Vec3 centre = _eyes.CentreOf(_target);
    if (std::hypot(centre.x - _eyes.Player.x, centre.z - _eyes.Player.z) > ON_CELL) {
        _stillSince = -1;
        return false;
    }
    // On the cell: let go of the stick, wait until the player stands, then tap the item
    // button the mark asks for, or one of the lit ones so the towers placed vary.
    _hands.Steer({0.0f, 0.0f});
    if (_stillSince < 0) _stillSince = frame;
    if (frame - _stillSince < STILL_BEFORE_TAP) return true;
    std::vector<const engine::UiRect*> lit;
    for (const auto& slot : _eyes.ItemPanels()) {
        if (!slot || !slot->Usable()) continue;
        if (!_wantItem.empty() && slot->GetGameObject().Name() != _wantItem) continue;
        if (const auto* rect = slot->GetComponent<engine::UiRect>()) lit.push_back(rect);
    }
    if (!lit.empty()) {
        _hands.TapItem(*lit[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(lit.size())))]);
    }
    _stillSince = -1;
    _target = {-1, -1};
    _buildPauseUntil = frame + AFTER_PLACING;
    return true;
}

bool AutoPlayer::Avoided(Vec2i cell) const
{
    return std::any_of(_avoid.begin(), _avoid.end(), [cell](const Avoid& a) { return a.Cell == cell; });
}

bool AutoPlayer::Plan()
{
    _path.clear();
    std::erase_if(_avoid, [this](const Avoid& a) { return a.Until <= _frame; });
    const Vec2i start = _eyes.CellOf(_eyes.Player);
    if (start.x < 0 || _target.x < 0) return false;
    const int32_t nx = _eyes.Map->CountX(), nz = _eyes.Map->CountZ();
    const auto index = [nz](Vec2i c) { return c.x * nz + c.y; };
    _visit.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz), -1);
    _queue.clear();
    _queue.push_back(start);
    _visit[static_cast<size_t>(index(start))] = index(start);
    static constexpr Vec2i SIDES[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (size_t head = 0; head < _queue.size(); ++head) {
        const Vec2i c = _queue[head];
        if (c == _target) break;
        for (const Vec2i& s : SIDES) {
            const Vec2i n{c.x + s.x, c.y + s.y};
            // Cells a mob stands on are walked round, and those found in the way; the goal
            // itself may be taken.
            if (!_eyes.Walkable(n.x, n.y) || _visit[static_cast<size_t>(index(n))] >= 0) continue;
            if (n != _target && (_eyes.Map->Cell(n.x, n.y).MapObject->Busy() || Avoided(n))) continue;
            _visit[static_cast<size_t>(index(n))] = index(c);
            _queue.push_back(n);
        }
    }
    if (_visit[static_cast<size_t>(index(_target))] < 0) return false;
    for (Vec2i c = _target; c != start;) {
        _path.push_back(c);
        const int32_t from = _visit[static_cast<size_t>(index(c))];
        c = {from / nz, from % nz};
    }
    // Already in the goal's cell: walk onto its centre.
    if (_path.empty()) _path.push_back(_target);
    return true;
}

void AutoPlayer::Follow()
{
    while (!_path.empty()) {
        const Vec3 next = _eyes.CentreOf(_path.back());
        const float dx = next.x - _eyes.Player.x, dz = next.z - _eyes.Player.z;
        const float d = std::hypot(dx, dz);
        // The last cell is walked onto slowly, so the player stops on its centre.
        const bool last = _path.size() == 1;
        if (d < (last ? 0.12f : 0.35f)) {
            _path.pop_back();
            continue;
        }
        const float push = last ? std::clamp(d * 1.5f, 0.2f, 0.8f) : 1.0f;
        _hands.Steer({dx / d * push, dz / d * push});
        return;
    }
    _hands.Steer({0.0f, 0.0f});
}

} // namespace game
