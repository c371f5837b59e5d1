#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec2i.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class MapHandler;
class GroundObject;

// The built-in player for headless runs. It looks at the scene as a person looks at the
// screen (where the player, the mobs, the gems and the free cells are, which item buttons
// are lit, how much health is left) and acts only through the inputs a person has: the
// joystick and taps on the screen. In a level it walks to good free cells and places towers
// while it has the gems, stands still so its weapon flies at mobs in range, collects gems
// and keeps away from mobs when its health is low. Elsewhere (menus) it steers at random and
// presses the buttons on screen now and then. It draws from its own generator, seeded by the
// run, so a seed gives the same play every time.
class AutoPlayer {
public:
    explicit AutoPlayer(uint64_t seed);

    // Runs before each frame's input is read.
    void Step(int64_t frame);

    int JoystickChanges() const { return _joystickChanges; }
    const std::vector<std::string>& Presses() const { return _presses; }
    // Taps on the item buttons of the inventory strip (each one a tower placed, unless the
    // player was not standing still).
    int ItemTaps() const { return _itemTaps; }

private:
    enum class Goal { None, Build, Gem, Flee, Attack, Roam };

    void StepMenu(int64_t frame);
    void StepLevel(int64_t frame);
    void Steer(engine::Vec2 value);
    void SteerRandomly();
    void PressSomething();
    void Tap(const engine::Vec2& screen);

    // The level as seen this frame.
    bool Look();
    Goal Choose(int64_t frame);
    bool ChooseBuildCell();
    bool ChooseFleeCell();
    bool FindNearest(int layerMask, float radius, engine::Vec3& out) const;
    bool TryBuild(int64_t frame);
    // Walks the grid from the player's cell to `_target`; false when it cannot be reached.
    bool Plan();
    void Follow();
    bool Walkable(int32_t x, int32_t y) const;
    engine::Vec2i CellOf(const engine::Vec3& position) const;
    engine::Vec3 CentreOf(engine::Vec2i cell) const;

    engine::Random _random;
    int64_t _nextSteer = 0;
    int64_t _nextPress = 0;
    int _joystickChanges = 0;
    std::vector<std::string> _presses;
    int _itemTaps = 0;
    engine::Vec2 _stick;
    bool _tapHeld = false;

    // Level play.
    MapHandler* _map = nullptr; // this frame's
    engine::Ref<MapHandler> _seenMap;
    engine::Vec3 _player;
    float _healthFraction = 1.0f;
    bool _hasMobNear = false;
    engine::Vec3 _nearestMob;
    Goal _goal = Goal::None;
    engine::Vec2i _target{-1, -1};
    std::vector<engine::Vec2i> _path; // back() is the next cell to walk onto
    int64_t _replanAt = 0;
    int64_t _buildPauseUntil = 0;
    int64_t _standUntil = 0;
    int64_t _stillSince = -1;
    engine::Vec3 _progressMark;
    int64_t _progressCheckAt = 0;
    std::vector<engine::Vec2i> _refused; // build cells that proved unreachable or unusable
    std::vector<int32_t> _visit;         // path search scratch: the step each cell was reached from
};

} // namespace game
