#pragma once

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/GameObject.h"
#include "game/services/GameConfig.h"
#include "game/economy/TowerParamsMultiplier.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/mobs/SlownessEffect.h"
#include "game/mobs/StunEffect.h"
#include "game/util/MovementSystem.h"
#include "game/util/ParallelActionSystem.h"
#include "game/world/TeslaPool.h"
#include "game/world/TowerHealthHandler.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <string>

namespace testing_support {

// A mob that stands where it is put and only takes hits.
class StandingMob final : public game::MobBase {
    TW_COMPONENT(StandingMob)
};

// Fixes the physics step for one test and puts the usual one back afterwards.
class PhysicsStep {
public:
    explicit PhysicsStep(float seconds) : _old(engine::Time::FixedDeltaTime()) { engine::Time::SetFixedDeltaTime(seconds); }
    ~PhysicsStep() { engine::Time::SetFixedDeltaTime(_old); }

private:
    float _old;
};

// A scene for tower tests: the movement and delay systems, towers and mobs made in code.
// Towers come back switched off, so a test can set their kind's fields before they wake.
class TowerFixture {
public:
    TowerFixture()
    {
        engine::GameObject& systems = rt.Scene().CreateObject("Systems");
        systems.AddComponent<game::MovementSystem>();
        systems.AddComponent<game::ParallelActionSystem>();
        game::GameConfig::SetPause(false);
    }
    ~TowerFixture() { game::GameConfig::SetPause(false); }

    engine::SettingsStore& Store() { return rt.Store(); }

    game::MobHealthHandler& Mob(const engine::Vec3& at, float health = 100.0f)
    {
        engine::GameObject& mob = rt.Scene().CreateObject("Mob");
        mob.SetActive(false);
        mob.SetLayer(engine::Layers::NameToLayer("Mob"));
        mob.GetTransform().SetPosition(at);
        mob.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        SetField(*mob.AddComponent<StandingMob>(), "_health", health);
        auto* handler = mob.AddComponent<game::MobHealthHandler>();
        mob.AddComponent<game::SlownessEffect>();
        mob.AddComponent<game::StunEffect>();
        mob.SetActive(true);
        return *handler;
    }

    template <class Kind>
    Kind& Tower(const engine::Vec3& at, float damage = 5.0f, float range = 2.0f, float coolDown = 0.3f,
                float durability = 100.0f, float lifeTime = 1000.0f)
    {
        engine::GameObject& tower = rt.Scene().CreateObject("Tower");
        tower.SetActive(false);
        tower.SetLayer(engine::Layers::NameToLayer("Tower"));
        tower.GetTransform().SetPosition(at);
        tower.AddComponent<engine::BoxCollider>();
        Kind& kind = *tower.AddComponent<Kind>();
        SetField(kind, "_damage", damage);
        SetField(kind, "_attackRange", range);
        SetField(kind, "_coolDown", coolDown);
        SetField(kind, "_durability", durability);
        SetField(kind, "_lifeTime", lifeTime);
        SetField(kind, "_mobMask", engine::Layers::GetMask({"Mob"}));
        tower.AddComponent<game::TowerHealthHandler>();
        SetField(*tower.AddComponent<game::TowerParamsMultiplier>(), "_specificKey", std::string("Test"));
        return kind;
    }

    template <class Kind>
    Kind& Wake(Kind& kind)
    {
        kind.GetGameObject().SetActive(true);
        return kind;
    }

    // A pool of `count` lightning lines made from a line object built here.
    game::TeslaPool& Lines(int count)
    {
        engine::GameObject& prefab = rt.Scene().CreateObject("LinePrefab");
        prefab.SetActive(false);
        prefab.AddComponent<engine::LineRenderer>();
        engine::GameObject& end = rt.Scene().CreateObject("End", &prefab.GetTransform());
        SetField(*prefab.AddComponent<game::TeslaLine>(), "_secondPoint", &end.GetTransform());
        engine::GameObject& poolObject = rt.Scene().CreateObject("Lines");
        poolObject.SetActive(false);
        auto* pool = poolObject.AddComponent<game::TeslaPool>();
        SetField(*pool, "Count", count);
        SetField(*pool, "Prefab", &prefab);
        poolObject.SetActive(true);
        return *pool;
    }

    // Runs physics steps (frames of one physics step each).
    void Steps(int count) { rt.Frames(count, engine::Time::FixedDeltaTime()); }

    GameTestRuntime rt;
};

} // namespace testing_support
