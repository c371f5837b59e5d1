/*
 * Checks which floor pieces count as the top layer when their heights differ. Each case puts a
 * second piece beside a fixed one whose top is at 0.5, runs one frame, and looks both at the
 * generator's list of upper pieces and at where the decorations ended up. The two must agree with
 * the case's expected answer.
 */
#include "engine/scene/Scene.h"
#include "game/map/EnvironmentGenerator.h"
#include "game/map/FloorObject.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using game::EnvironmentGenerator;

namespace {

// The top face is CentreY + Height / 2, so pieces with very different centres can have the same
// top.
struct LayerCase {
    float CentreY, Height; // of the second piece; the first one's top face is at 0.5
    bool Upper;
};
// GoogleTest prints the parameter with this when a case fails. It gives the top, not the centre,
// since the top decides the result: -0.59 + 2 / 2 = 0.41.
std::ostream& operator<<(std::ostream& out, const LayerCase& c)
{
    return out << "a piece " << c.Height << " high with its top at " << c.CentreY + c.Height / 2.0f;
}

class TopLayerTest : public ::testing::TestWithParam<LayerCase> {
protected:
    engine::Transform& Piece(engine::Transform& layout, Vec3 centre, Vec3 size)
    {
        GameObject& piece = rt.Scene().CreateObject("Piece", &layout);
        piece.GetTransform().SetPosition(centre);
        piece.GetTransform().SetLocalScale(size);
        piece.AddComponent<game::FloorObject>();
        return piece.GetTransform();
    }

    testing_support::TestRuntime rt;
};

} // namespace

TEST_P(TopLayerTest, APieceWhoseTopIsWithinATenthOfTheHighestIsDecorated)
{
    const LayerCase c = GetParam();
    engine::Transform& layout = rt.Scene().CreateObject("Layout").GetTransform();
    GameObject& holder = rt.Scene().CreateObject("Templates");
    holder.SetActive(false);
    GameObject& stone = rt.Scene().CreateObject("Stone", &holder.GetTransform());
    Piece(layout, {1.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
    engine::Transform& second = Piece(layout, {3.0f, c.CentreY, 1.0f}, {2.0f, c.Height, 2.0f});
    auto& generator = *rt.Scene().CreateObject("Generator", &layout).AddComponent<EnvironmentGenerator>();
    generator.SetObjectsToSpawn({engine::Ref<GameObject>(&stone)});
    // With a step of 1 and an indent of 0.5, a decorated second piece gets lattice points at x =
    // 2.5 and 3.5, well inside its edges.
    generator.SetLattice(1.0f, 0.0f, 0.5f, 1.0f);
    rt.Frames(1);

    const auto& upper = generator.UpperObjects();
    const bool listed = std::any_of(upper.begin(), upper.end(), [&](const auto& p) { return &p->GetTransform() == &second; });
    EXPECT_EQ(listed, c.Upper);
    int onSecond = 0;
    // The pieces meet at x = 2 and there is no deviation, so x alone tells which piece a
    // decoration stands on.
    for (const engine::Transform* t : generator.GetTransform().Children()) onSecond += t->Position().x > 2.0f ? 1 : 0;
    EXPECT_EQ(onSecond > 0, c.Upper) << onSecond << " decorations on it";
}

// The pairs have their tops at 0.41 and 0.39, just either side of the 0.4 limit. Heights of 2 and
// 0.5 show that tops are compared: a centre at -0.59 still passes.
INSTANTIATE_TEST_SUITE_P(Pieces, TopLayerTest,
                         ::testing::Values(LayerCase{-0.09f, 1.0f, true}, LayerCase{-0.11f, 1.0f, false},
                                           LayerCase{-0.59f, 2.0f, true}, LayerCase{-0.61f, 2.0f, false},
                                           LayerCase{0.16f, 0.5f, true}, LayerCase{0.14f, 0.5f, false}));
