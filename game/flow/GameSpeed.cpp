/*
 * Keeps the fast-forward speed within MIN to MAX; Next wraps round and leaves the base speed
 * alone.
 */
#include "game/flow/GameSpeed.h"

#include <algorithm>

namespace game {

void GameSpeed::Set(int speed) { _current = std::clamp(speed, MIN, MAX); }

void GameSpeed::Next() { _current = _current >= MAX ? MIN : _current + 1; }

void GameSpeed::SetBase(int speed)
{
    _base = std::clamp(speed, MIN, MAX);
    _current = _base;
}

} // namespace game
