#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec2i.h"
#include "engine/core/Vec3.h"
#include "game/drivers/AutoPlayerEyes.h"
#include "game/drivers/AutoPlayerHands.h"
#include "game/drivers/UpgradeShopper.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The built-in player for headless runs. It looks at the scene as a person looks at the
// screen (AutoPlayerEyes: where the player, the mobs, the gems, the marks and the free cells
// are, which buttons and panels show, how much health is left), chooses what to do (this
// class) and acts only through the inputs a person has (AutoPlayerHands: the joystick and
// taps on the screen).
//
// In a level it buys the upgrades its money pays for on the towers panel's upgrade list,
// chooses its towers on the panel (the tutorial mark's first) and confirms the start, places the tower the tutorial mark asks for on the mark,
// walks to good free cells and places towers while it has the gems, stands still so its
// weapon flies at mobs in range, collects gems, keeps away from mobs when its health is
// low, walks into pots while no mob is near (and picks up what they drop), guards the
// essentials while nothing comes, walks into the portal once it opens and presses the end
// panel's control. In the endless arena it fights as in a level for as long as it survives,
// but lets the mobs, which all hunt the player there, come to it. In the hub it buys the
// first skin it can pay for in the skin shop (which then wears it) and walks into the arena
// portal the first time it finds it open in a run, else into the level portal. Elsewhere (menus) it steers at random and taps the buttons on screen now and then.
//
// Passive, it chooses and places only the tutorial mark's tower and confirms the start, then keeps
// walking to and fro near where the mobs come from, so its weapon never flies: a stage can
// be lost on purpose. It draws from its own generator, seeded by the run, so a seed gives
// the same play every time.
class AutoPlayer {
public:
    enum class Mode { ACTIVE, PASSIVE };

    explicit AutoPlayer(uint64_t seed, Mode mode = Mode::ACTIVE);

    // Runs before each frame's input is read.
    void Step(int64_t frame);

    Mode GetMode() const { return _mode; }
    int JoystickChanges() const { return _hands.JoystickChanges(); }
    // The names of the on-screen buttons it tapped, in order.
    const std::vector<std::string>& Presses() const { return _hands.Presses(); }
    // Taps on the item buttons of the inventory strip (each one a tower placed, unless the
    // player was not standing still).
    int ItemTaps() const { return _hands.ItemTaps(); }

private:
    enum class Goal { None, Tutorial, Portal, Build, Gem, Pot, Flee, Attack, Roam, Guard, Patrol };

    void StepMenu(int64_t frame);
    void StepScene(int64_t frame);
    void SteerRandomly();
    void PressSomething();
    bool TapNamed(const std::string& name);
    // A tap on the next tower to choose on the towers panel; false when the choice is made.
    bool ChooseTowers();
    // A tap toward buying upgrades on the towers panel; false when there is nothing to buy.
    bool Shop();
    // A panel control on screen: tapped once it has shown for a moment. True while one shows.
    bool PressPanel(int64_t frame);

    Goal Choose(int64_t frame);
    bool ChooseTutorial();
    bool ChoosePortal();
    bool ChooseBuildCell();
    bool ChooseFleeCell();
    bool ChooseGuardCell();
    // The cell of the nearest whole pot it has not given up on.
    bool ChoosePot();
    // The skin shop's taps: open it, buy one skin, close it. True while it is busy with the shop.
    bool Shopping(int64_t frame);
    // The first skin not owned yet that the balance covers; none when there is none.
    int32_t SkinToBuy() const;
    void ChoosePatrolCell();
    bool TryBuild(int64_t frame);
    // Walks the grid from the player's cell to `_target`; false when it cannot be reached.
    bool Plan();
    void Follow();
    void Patrol(int64_t frame);
    bool Reserved(engine::Vec2i cell) const;
    bool Avoided(engine::Vec2i cell) const;
    void Forget();

    Mode _mode;
    engine::Random _random;
    int64_t _nextSteer = 0;
    int64_t _nextPress = 0;
    AutoPlayerEyes _eyes;
    AutoPlayerHands _hands;
    int64_t _panelSince = -1;
    UpgradeShopper _shopper; // buys upgrades on the towers panel (not when passive)

    // Level play.
    Goal _goal = Goal::None;
    engine::Vec2i _target{-1, -1};
    std::string _wantItem; // the item button to tap on the build target; empty: any lit one
    std::vector<engine::Vec2i> _path; // back() is the next cell to walk onto
    int64_t _replanAt = 0;
    int64_t _buildPauseUntil = 0;
    int64_t _buildLookAt = 0;
    int64_t _standUntil = 0;
    int64_t _stillSince = -1;
    int64_t _turnAt = 0;
    engine::Vec3 _progressMark;
    int64_t _progressCheckAt = 0;
    std::vector<engine::Vec2i> _refused; // build and pot cells that proved unreachable or unusable
    int64_t _shopTapAt = 0;
    bool _skinTapped = false; // one skin bought per visit to a scene
    bool _arenaPlayed = false; // the arena is played once a run, when the hub opens it
    struct Avoid {
        engine::Vec2i Cell;
        int64_t Until;
    };
    std::vector<Avoid> _avoid;           // cells found in the way, walked round until a frame
    int64_t _frame = 0;
    std::vector<int32_t> _visit;         // path search scratch: the step each cell was reached from
    std::vector<engine::Vec2i> _queue;   // path search scratch: the cells to look at, in order
};

} // namespace game
