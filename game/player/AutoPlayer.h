#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The built-in player for headless runs: it steers the joystick, now this way, now that, now
// standing still, and now and then presses one of the buttons on screen. It draws from its
// own generator, seeded by the run, so a seed gives the same play every time.
class AutoPlayer {
public:
    explicit AutoPlayer(uint64_t seed);

    // Runs before each frame's input is read.
    void Step(int64_t frame);

    int JoystickChanges() const { return _joystickChanges; }
    const std::vector<std::string>& Presses() const { return _presses; }

private:
    void Steer();
    void PressSomething();

    engine::Random _random;
    int64_t _nextSteer = 0;
    int64_t _nextPress = 0;
    int _joystickChanges = 0;
    std::vector<std::string> _presses;
};

} // namespace game
