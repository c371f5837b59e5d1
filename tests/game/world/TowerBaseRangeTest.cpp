#include "engine/anim/Animator.h"
#include "game/world/SawTower.h"
#include "game/world/SpikeTower.h"
#include "game/world/TeslaTower.h"
#include "game/world/TrapTower.h"
#include "tests/game/world/TowerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace engine;
using namespace game;
using testing_support::SetField;
using testing_support::TowerFixture;

namespace {

// The test mobs' sphere: a tower reaches a mob whose body, not only whose centre, is in range.
constexpr float MOB_RADIUS = 0.3f;

struct RangeCase {
    const char* Kind;
    std::function<TowerBase&(TowerFixture&, float range)> Make;
    float Range;
    float Beyond; // how far the mob's body reaches past (+) or stops short of (-) the range
    Vec3 Direction;
};
std::ostream& operator<<(std::ostream& out, const RangeCase& c)
{
    return out << c.Kind << " of range " << c.Range << ", mob's body " << c.Beyond << " over its edge";
}

// A tower of that kind at (0, 1, 0) with a cool-down of 0.1 s; `animated` kinds get their animator.
template <class Kind, bool animated = false>
std::function<TowerBase&(TowerFixture&, float)> Maker()
{
    return [](TowerFixture& f, float range) -> TowerBase& {
        auto& tower = f.Tower<Kind>({0, 1, 0}, 5.0f, range, 0.1f);
        if constexpr (animated) SetField(tower, "_animator", tower.GetGameObject().template AddComponent<Animator>());
        return tower;
    };
}

class RangeEdgeTest : public ::testing::TestWithParam<RangeCase> {};

} // namespace

TEST_P(RangeEdgeTest, AMobJustInsideTheRangeIsStruckAndOneJustOutsideIsNot)
{
    const RangeCase c = GetParam();
    TowerFixture f;
    const Vec3 direction = c.Direction.Normalized();
    const float centre = c.Range + MOB_RADIUS - c.Beyond;
    MobHealthHandler& mob = f.Mob(Vec3{0, 1, 0} + direction * centre);
    f.Wake(c.Make(f, c.Range));
    f.Steps(10); // a second of cycles of 0.1 s for every kind
    const bool struck = mob.GetComponent<MobBase>()->Health() < 100.0f;
    EXPECT_EQ(struck, c.Beyond > 0.0f);
}

// Each kind at the edge of its range along a side and along a diagonal that climbs.
INSTANTIATE_TEST_SUITE_P(
    Towers, RangeEdgeTest,
    ::testing::Values(RangeCase{"spike", Maker<SpikeTower, true>(), 1.5f, 0.03f, {1, 0, 0}},
                      RangeCase{"spike", Maker<SpikeTower, true>(), 1.5f, -0.03f, {1, 0, 0}},
                      RangeCase{"saw", Maker<SawTower>(), 2.0f, 0.03f, {0, 0, -1}},
                      RangeCase{"saw", Maker<SawTower>(), 2.0f, -0.03f, {0, 0, -1}},
                      RangeCase{"tesla", Maker<TeslaTower>(), 2.5f, 0.03f, {1, 1, 1}},
                      RangeCase{"tesla", Maker<TeslaTower>(), 2.5f, -0.03f, {1, 1, 1}},
                      RangeCase{"trap", Maker<TrapTower, true>(), 1.0f, 0.03f, {-1, 0, 1}},
                      RangeCase{"trap", Maker<TrapTower, true>(), 1.0f, -0.03f, {-1, 0, 1}}));
