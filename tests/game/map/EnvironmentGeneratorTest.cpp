#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/map/EnvironmentGenerator.h"
#include "game/map/FloorObject.h"
#include "game/map/TransformEnvironmentGenerator.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using game::EnvironmentGenerator;
using game::TransformEnvironmentGenerator;

namespace {

// A layout with floor pieces and a generator beside them; two decorations to pick from, kept
// under an inactive holder: "Stone" tilted (10, 0, 20) and stretched, and "Grass".
class GeneratorFixture {
public:
    // Leaves the layout without floor, so each test adds just the pieces its case needs.
    GeneratorFixture()
    {
        engine::Scene& scene = rt.Scene();
        GameObject& holder = scene.CreateObject("Templates");
        holder.SetActive(false);
        GameObject& stone = scene.CreateObject("Stone", &holder.GetTransform());
        stone.GetTransform().SetLocalEulerAngles({10.0f, 0.0f, 20.0f});
        stone.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
        GameObject& grass = scene.CreateObject("Grass", &holder.GetTransform());
        templates = {engine::Ref<GameObject>(&stone), engine::Ref<GameObject>(&grass)};
        layout = &scene.CreateObject("Layout").GetTransform();
    }

    // A floor piece centred at `centre`, `size` wide, under the layout (or under `parent`).
    engine::Transform& Piece(Vec3 centre, Vec3 size, engine::Transform* parent = nullptr)
    {
        GameObject& piece = rt.Scene().CreateObject("Piece", parent ? parent : layout);
        // The position is set in world space but the scale is local, so under a scaled parent the
        // piece's real width is `size` times the parent's scale.
        piece.GetTransform().SetPosition(centre);
        piece.GetTransform().SetLocalScale(size);
        piece.AddComponent<game::FloorObject>();
        return piece.GetTransform();
    }

    // Adds a new generator object under the layout on each call, so a test can hold several at
    // once. Nothing is placed yet: a test can still change the templates, hand over planes or seed
    // the random numbers before it runs the first frame.
    template <class Generator = EnvironmentGenerator>
    Generator& Generate(float step, float deviation, float indent, float scale = 1.0f)
    {
        auto& generator = *rt.Scene().CreateObject("Generator", layout).AddComponent<Generator>();
        generator.SetObjectsToSpawn(templates);
        generator.SetLattice(step, deviation, indent, scale);
        return generator;
    }

    // The generator's object is created without children, so whatever is found below it was placed
    // by the generator.
    static std::vector<engine::Transform*> Placed(const engine::Component& generator)
    {
        return generator.GetTransform().Children();
    }
    // Reduces the decorations to (x, z) pairs in a set, which makes comparisons independent of the
    // order of placing. Two decorations on one point would count once, so a test for duplicates
    // has to look at the size of Placed() instead.
    static std::set<std::pair<float, float>> Points(const engine::Component& generator)
    {
        std::set<std::pair<float, float>> points;
        for (const engine::Transform* t : Placed(generator)) points.insert({t->Position().x, t->Position().z});
        return points;
    }

    // Declared first and so destroyed last: the references in `templates` are gone before the
    // runtime whose scene holds their objects.
    testing_support::TestRuntime rt;
    std::vector<engine::Ref<GameObject>> templates;
    engine::Transform* layout = nullptr;
};

// Rounds to three decimals so that computed points can be compared exactly with literals. A sum
// such as 0.3 + 3 * 0.5 may miss 1.8f by its last bits, but 1800.0f / 1000.0f is the same float as
// the literal 1.8f.
float Round(float v) { return std::round(v * 1000.0f) / 1000.0f; }

std::set<std::pair<float, float>> Rounded(const std::set<std::pair<float, float>>& points)
{
    std::set<std::pair<float, float>> out;
    for (const auto& [x, z] : points) out.insert({Round(x), Round(z)});
    return out;
}

// Pairs each x with each z. The expected values are not rounded, so they must be written with
// three decimals at most to match Rounded().
std::set<std::pair<float, float>> Grid(const std::vector<float>& xs, const std::vector<float>& zs)
{
    std::set<std::pair<float, float>> out;
    for (const float x : xs)
        for (const float z : zs) out.insert({x, z});
    return out;
}

} // namespace

// With an indent of 0.3 the pieces accept points 0.1 or more inside their edges, and the area ends
// at 4.5 - 0.3 = 4.2 in x and 2 - 0.3 = 1.7 in z. So 1.8 is a valid x, inside the first piece, but
// not a valid z. With an indent of 0.9 the margin is 0.3: x = 1.9 lies past 1.7, 2.4 is over the
// gap, and 2.9 is just inside the second piece, which accepts points from 2.8.
TEST(EnvironmentGeneratorTest, LatticePointsOverGapsOrNearEdgesGetNothing)
{
    // Two 2 x 2 pieces with a gap from x = 2 to 2.5. Without deviation the decorations lie
    // exactly on the lattice, _indent in from the area's edges, _stepXZ apart, and _indent / 3
    // inside a piece's edge at least.
    struct Case {
        float indent;
        std::vector<float> xs, zs;
    };
    const Case cases[] = {
        {0.3f, {0.3f, 0.8f, 1.3f, 1.8f, 2.8f, 3.3f, 3.8f}, {0.3f, 0.8f, 1.3f}}, // 2.3 is over the gap
        {0.9f, {0.9f, 1.4f, 2.9f, 3.4f}, {0.9f}},                              // 1.9 is 0.1 from an edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indent);
        GeneratorFixture f;
        f.Piece({1.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
        f.Piece({3.5f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
        auto& generator = f.Generate(0.5f, 0.0f, c.indent);
        f.rt.Frames(1);
        EXPECT_EQ(Rounded(GeneratorFixture::Points(generator)), Grid(c.xs, c.zs));
        // The pieces are centred at y = 0 and 1 high, so their top is at 0.5.
        for (const engine::Transform* t : GeneratorFixture::Placed(generator))
            EXPECT_FLOAT_EQ(t->Position().y, 0.5f) << "at the top of the floor";
        f.rt.Frames(5);
        // Compares the number of children and not the set of points, since a second round of
        // placing on the same lattice would leave the set unchanged.
        EXPECT_EQ(GeneratorFixture::Placed(generator).size(), c.xs.size() * c.zs.size()) << "only once";
    }
}

// The piece spans 10 to 12 on both axes. A lattice that began at the piece's own edge would give
// 10.3, 11.0 and 11.7 instead, so the expected points tell the two apart.
TEST(EnvironmentGeneratorTest, TheAreaStartsAtTheWorldOrigin)
{
    GeneratorFixture f;
    f.Piece({11.0f, 0.0f, 11.0f}, {2.0f, 1.0f, 2.0f});
    auto& generator = f.Generate(0.7f, 0.0f, 0.3f);
    f.rt.Frames(1);
    // From 0.3 in steps of 0.7: 10.1 (too near the edge at 10), 10.8 and 11.5.
    EXPECT_EQ(Rounded(GeneratorFixture::Points(generator)), Grid({10.8f, 11.5f}, {10.8f, 11.5f}));
}

TEST(EnvironmentGeneratorTest, LowerPiecesGetNoDecorations)
{
    GeneratorFixture f;
    engine::Transform& top = f.Piece({1.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
    // Its centre 0.05 below the top piece's: within the 0.1 allowed, still the top layer.
    engine::Transform& near = f.Piece({3.0f, -0.05f, 1.0f}, {2.0f, 1.0f, 2.0f});
    // Half a unit lower: not decorated.
    f.Piece({5.0f, -0.5f, 1.0f}, {2.0f, 1.0f, 2.0f});
    // A piece further down the layout's tree counts too.
    engine::Transform& nested = f.Piece({1.0f, 0.0f, 3.0f}, {2.0f, 1.0f, 2.0f}, &top);
    auto& generator = f.Generate(1.0f, 0.0f, 0.5f);
    f.rt.Frames(1);
    // Stops here if the count is wrong, because the next lines index the list. The order is that
    // of the layout's tree: the nested piece follows its parent although it was created last.
    ASSERT_EQ(generator.UpperObjects().size(), 3u);
    EXPECT_EQ(&generator.UpperObjects()[0]->GetTransform(), &top);
    EXPECT_EQ(&generator.UpperObjects()[1]->GetTransform(), &nested);
    EXPECT_EQ(&generator.UpperObjects()[2]->GetTransform(), &near);
    // The lower piece begins at x = 4, where the near one ends.
    for (const auto& [x, z] : GeneratorFixture::Points(generator)) EXPECT_LT(x, 4.0f) << "none on the lower piece";
    // Without this the loop above would also pass when nothing was placed at all.
    EXPECT_FALSE(GeneratorFixture::Placed(generator).empty());
}

// The lattice's second point would be at 10.3, far outside the 2 x 2 floor, so just the first one
// at the indent is left on each axis.
TEST(EnvironmentGeneratorTest, AStepLargerThanTheAreaPlacesOneDecoration)
{
    GeneratorFixture f;
    f.Piece({1.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
    auto& generator = f.Generate(10.0f, 0.0f, 0.3f);
    f.rt.Frames(1);
    EXPECT_EQ(Rounded(GeneratorFixture::Points(generator)), Grid({0.3f}, {0.3f}));
}

TEST(EnvironmentGeneratorTest, ASeedReproducesTheDecorationsAndTheirTurns)
{
    struct Shot {
        std::vector<std::string> names;
        std::vector<Vec3> positions, angles, scales;
    };
    // Runs the whole generation in a fresh fixture and copies out plain values, because the
    // transforms are gone once the fixture is destroyed on return.
    const auto generate = [](uint64_t seed) {
        GeneratorFixture f;
        f.Piece({2.0f, 0.0f, 2.0f}, {4.0f, 1.0f, 4.0f});
        auto& generator = f.Generate(0.5f, 0.2f, 0.3f, 0.5f);
        // Seeded after the setup and directly before the frame that places the decorations, so
        // random numbers drawn while building the scene could not shift the sequence.
        engine::Random::Global().Seed(seed);
        f.rt.Frames(1);
        Shot shot;
        for (const engine::Transform* t : GeneratorFixture::Placed(generator)) {
            shot.names.push_back(t->GetGameObject().Name());
            shot.positions.push_back(t->Position());
            shot.angles.push_back(t->LocalEulerAngles());
            shot.scales.push_back(t->LocalScale());
        }
        return shot;
    };
    const Shot a = generate(7), b = generate(7), c = generate(8);
    ASSERT_FALSE(a.positions.empty());
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.angles, b.angles);
    EXPECT_NE(a.positions, c.positions);
    // Both templates have to turn up, which also makes sure that the checks for "Stone" below are
    // reached.
    EXPECT_EQ(std::set<std::string>(a.names.begin(), a.names.end()), (std::set<std::string>{"Grass", "Stone"}));
    bool jittered = false;
    for (size_t i = 0; i < a.names.size(); ++i) {
        const float y = a.angles[i].y;
        // The angle may come back from the transform with a small error, hence the tolerance. The
        // turn lies below a full 360, so 359 is the largest one accepted.
        EXPECT_NEAR(y, std::round(y), 1e-2f) << "a whole number of degrees";
        EXPECT_LT(std::round(y), 360.0f);
        if (a.names[i] == "Stone") {
            EXPECT_NEAR(a.angles[i].x, 10.0f, 1e-2f) << "the template's tilt is kept";
            EXPECT_NEAR(a.angles[i].z, 20.0f, 1e-2f);
            EXPECT_EQ(a.scales[i], Vec3(0.5f, 1.0f, 0.5f)) << "the template's scale times the multiplier";
        }
        // Distance to the nearest lattice point: x = 1.45 is 1.15 past the indent, which rounds to
        // 2 steps, so dx = 0.15. The deviation of 0.2 is less than half a step (0.25), so the
        // nearest point is also the one the decoration started from.
        const float dx = a.positions[i].x - 0.3f - 0.5f * std::round((a.positions[i].x - 0.3f) / 0.5f);
        EXPECT_LE(std::abs(dx), 0.2f + 1e-4f) << "no further than the deviation from the lattice";
        jittered = jittered || std::abs(dx) > 1e-3f;
    }
    // Guards against a generator that ignores the deviation, which would satisfy the upper bound
    // as well.
    EXPECT_TRUE(jittered);
}

TEST(EnvironmentGeneratorTest, NothingToPlaceOrNoStepPlacesNothing)
{
    GeneratorFixture f;
    f.Piece({1.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 2.0f});
    auto& empty = f.Generate(0.5f, 0.0f, 0.0f);
    // Replaces the list that Generate() has just set; the step stays valid, so the empty list
    // alone is the reason for placing nothing.
    empty.SetObjectsToSpawn({});
    // Has templates but a step of 0, with which a walk along the lattice would not advance. The
    // frame below has to end as well as leave no decorations.
    auto& still = f.Generate(0.0f, 0.0f, 0.0f);
    f.rt.Frames(1);
    EXPECT_TRUE(GeneratorFixture::Placed(empty).empty());
    EXPECT_TRUE(GeneratorFixture::Placed(still).empty());
}

// The plane is 1 wide in its parent, which doubles it, so it covers 2 to 4 in the world. The
// lattice runs 0, 0.5, 1 and so on: 2.0 on the near edge counts, while 3.5, where the area ends,
// does not.
TEST(EnvironmentGeneratorTest, PlanesAreDecoratedWithTheirParentsScale)
{
    GeneratorFixture f;
    engine::Transform& parent = f.rt.Scene().CreateObject("Planes").GetTransform();
    parent.SetLocalScale({2.0f, 1.0f, 2.0f});
    engine::Transform& plane = f.rt.Scene().CreateObject("Plane", &parent).GetTransform();
    plane.SetLocalPosition({1.5f, 0.0f, 1.5f}); // at (3, 0, 3) in the world
    auto& generator = f.Generate<TransformEnvironmentGenerator>(0.5f, 0.0f, 0.0f);
    // The plane is handed over directly: it has no FloorObject and does not stand under the
    // layout.
    generator.SetPlanes({engine::Ref<engine::Transform>(&plane)});
    f.rt.Frames(1);
    // The area reaches 3.5 (the plane's own scale); the inside test takes the parent's scale
    // into account, so 2.0 and 2.5 count as well as 3.0.
    EXPECT_EQ(Rounded(GeneratorFixture::Points(generator)), Grid({2.0f, 2.5f, 3.0f}, {2.0f, 2.5f, 3.0f}));
}

TEST(EnvironmentGeneratorTest, LatticePointsStayOnTheLatticeFarFromTheOrigin)
{
    // 30,000 steps of 0.1 out to a strip of floor at x = 2998.55 to 2999.95: counted in whole
    // steps, every point is a multiple of the step; a running float sum would have drifted by
    // half a unit by then (and far enough out stops moving at all).
    GeneratorFixture f;
    f.Piece({2999.25f, 0.0f, 0.125f}, {1.4f, 1.0f, 0.25f});
    auto& generator = f.Generate(0.1f, 0.0f, 0.0f);
    f.rt.Frames(1);
    const std::vector<engine::Transform*> placed = GeneratorFixture::Placed(generator);
    EXPECT_EQ(placed.size(), 14u * 3u) << "x = 2998.6 to 2999.9, z = 0, 0.1 and 0.2";
    for (const engine::Transform* t : placed) {
        const double steps = static_cast<double>(t->Position().x) / static_cast<double>(0.1f);
        EXPECT_NEAR(steps, std::round(steps), 0.01) << t->Position().x;
    }
}

TEST(EnvironmentGeneratorTest, ALatticeOverTheLimitPlacesNothingAndSaysSo)
{
    std::vector<std::string> logged;
    engine::Log::SetSink([&](std::string_view line) { logged.emplace_back(line); });
    GeneratorFixture f;
    // From the origin to (600, 500) a unit apart: 300,000 points, over the limit.
    f.Piece({599.5f, 0.0f, 499.5f}, {1.0f, 1.0f, 1.0f});
    auto& generator = f.Generate(1.0f, 0.0f, 0.0f);
    f.rt.Frames(1);
    engine::Log::SetSink({});
    EXPECT_TRUE(GeneratorFixture::Placed(generator).empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("more than 250000 points"), std::string::npos) << logged[0];
}
