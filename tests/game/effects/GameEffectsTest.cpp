/*
 * Checks that game moments make pooled particle effects play in the right place and go back to
 * their pools afterwards. A test raises an event, either by invoking it directly or through an
 * action such as damage, runs frames, then looks at the pool from two sides: its own Available and
 * Count figures, and the active objects under its holder in the scene. The pools come from the
 * loaded level scene, so the fixture loads it before a test body runs.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerAttackSystem.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/util/EffectPool.h"
#include "game/world/TowerBase.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The level scene with its pools and effects as authored.
class GameEffectsTest : public ::testing::Test {
protected:
    GameEffectsTest()
    {
        rt.Runtime().Scenes().LoadSceneNow("LevelScene");
        rt.Frames(2);
    }

    template <class T>
    T& One()
    {
        // at(0) throws when the scene has no such object, so a missing one fails the test instead
        // of giving a bad reference.
        std::vector<T*> found;
        rt.Active().FindObjectsOfType(found);
        return *found.at(0);
    }

    static EffectPool& Pool(const char* cue)
    {
        EffectPool* pool = EffectPool::Find(cue);
        if (!pool) throw std::runtime_error(std::string("no pool for ") + cue);
        return *pool;
    }

    // The copies of a pool that are out playing.
    std::vector<GameObject*> Playing(const EffectPool& pool, const std::string& name)
    {
        // The holder is found by name, such as "Effects hit.player" for the cue hit.player. Idle
        // copies can sit under it too, so the active flag tells the playing ones apart. A missing
        // holder gives an empty list, which the callers' check for exactly one copy reports.
        std::vector<GameObject*> out;
        const GameObject* holder = rt.Active().FindObject("Effects " + pool.Cue());
        if (!holder) return out;
        for (Transform* child : holder->GetTransform().Children()) {
            GameObject& o = child->GetGameObject();
            if (o.Name() == name && o.ActiveSelf()) out.push_back(&o);
        }
        return out;
    }

    static void ExpectNear(const Vec3& a, const Vec3& b)
    {
        // Compares by distance, because float positions that went through different sums need not
        // match bit for bit.
        EXPECT_LT(Vec3::Distance(a, b), 1e-4f) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                               << b.y << ", " << b.z << ")";
    }

    testing_support::GameTestRuntime rt;
};

} // namespace

TEST_F(GameEffectsTest, EachAnnouncedMomentPlaysItsCopyWhereItHappenedAndTheCopyComesBack)
{
    AssetDatabase& assets = rt.Runtime().Assets();
    GameObject& tesla = Instantiate(assets.LoadTemplate("templates/towers/Tesla.json"), {3, 0.5f, -2}, {});
    const Vec3 orb = tesla.GetTransform().Find("Orb")->Position();
    PlayerHealthHandler& player = One<PlayerHealthHandler>();
    rt.Frames(1);
    Instantiate(assets.LoadTemplate("templates/pickups/Gem.json"), {-1, 0, 2}, {});

    struct Case {
        const char* Cue;
        const char* Copy;
        Vec3 At;
    };
    // The offsets are part of the check: the player's effect belongs 1 above its position, and the
    // gem placed at height 0 shows its effect at 0.3.
    const Case cases[] = {
        {"strike.TeslaTower", "StrikeTesla", orb}, // on the tower's point
        {"hit.player", "HitPlayer", player.GetTransform().Position() + Vec3{0, 1.0f, 0}}, // at its middle
        {"appear.Gem", "AppearGem", Vec3{-1, 0.3f, 2}},
    };
    TowerBase::OnAnyStrike.Invoke(*tesla.GetComponent<TowerBase>());
    // Both hits concern the same pool. If the unshown one took a copy as well, two would be out
    // and the counts below would fail.
    player.DoDamage(1.0f, false); // unshown damage is no blow to see
    player.DoDamage(1.0f, true);
    rt.Frames(1); // the gem starts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cue);
        const EffectPool& pool = Pool(c.Cue);
        // One copy out means one fewer available: a pool of 5 must have 4 left.
        EXPECT_EQ(pool.Available(), static_cast<size_t>(pool.Count() - 1));
        const std::vector<GameObject*> out = Playing(pool, c.Copy);
        ASSERT_EQ(out.size(), 1u);
        ExpectNear(out[0]->GetTransform().Position(), c.At);
        EXPECT_FALSE(out[0]->GetComponent<ParticleEmitter>()->Particles().empty()) << "it bursts";
    }
    // Nothing here hands the copies back, so they have to return by themselves within these
    // frames.
    rt.Frames(90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cue);
        EXPECT_EQ(Pool(c.Cue).Available(), static_cast<size_t>(Pool(c.Cue).Count())) << "back once it has played";
    }
}

TEST_F(GameEffectsTest, TheTrailFollowsTheThrownWeaponAndFadesBackToItsPoolAfterTheCatch)
{
    PlayerAttackSystem& attack = One<PlayerAttackSystem>();
    ASSERT_NE(attack.Weapon(), nullptr);
    Transform& weapon = *attack.Weapon();
    const EffectPool& pool = Pool("trail.weapon");
    // Only the announcement is made; the test then plays the flight itself by setting the weapon's
    // position.
    PlayerAttackSystem::OnAnyWeapon.Invoke(attack, PlayerAttackSystem::WeaponMoment::THROWN);
    const std::vector<GameObject*> out = Playing(pool, "WeaponTrail");
    ASSERT_EQ(out.size(), 1u);
    const ParticleEmitter& trail = *out[0]->GetComponent<ParticleEmitter>();
    // The weapon goes from x 0 to 2.7 in steps of 0.3. The comparison comes after the frame, since
    // the trail catches up during it.
    for (int i = 0; i < 10; ++i) {
        weapon.SetPosition({0.3f * static_cast<float>(i), 1, 0});
        rt.Frames(1);
        ExpectNear(trail.GetTransform().Position(), weapon.Position());
    }
    // The particles stay where they were let go: a streak behind the weapon.
    float left = 1e9f, right = -1e9f;
    // The starting limits lie far outside the flight, so the first particle replaces both. With no
    // particles the width stays hugely negative and the check below fails.
    for (const auto& p : trail.Particles()) {
        left = std::min(left, p.Position.x);
        right = std::max(right, p.Position.x);
    }
    EXPECT_GT(right - left, 1.0f);

    PlayerAttackSystem::OnAnyWeapon.Invoke(attack, PlayerAttackSystem::WeaponMoment::CAUGHT);
    // The weapon jumps to x 9 after the catch. A trail still following it would go there too, past
    // the limit of 3, while one let go stays near the last flight point at 2.7.
    weapon.SetPosition({9, 1, 9});
    rt.Frames(2);
    EXPECT_LT(trail.GetTransform().Position().x, 3.0f) << "let go where it was caught";
    EXPECT_FALSE(trail.Particles().empty()) << "what is out fades first";
    rt.Frames(60);
    EXPECT_EQ(pool.Available(), static_cast<size_t>(pool.Count()));
}
