/*
 * Assembles a mob test level in code and hands out the pieces a test combines. The constructor
 * lays down systems, player and grid but runs no frame, and the path search stays inactive until
 * Start(). A test therefore places its essentials first, calls Start(), then adds mobs and
 * advances frames through rt. Hits dealt to an essential or target end up in a DamageSink, where
 * the test reads them back.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "game/map/PathCreator.h"
#include "game/mobs/MobGroundChecker.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/mobs/SlownessEffect.h"
#include "game/mobs/StunEffect.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInventory.h"
#include "game/util/MobDeathsPool.h"
#include "game/util/MovementSystem.h"
#include "game/util/ParallelActionSystem.h"
#include "game/world/EssentialObject.h"
#include "game/placeable/HealthHandler.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/GridFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A health handler that keeps every hit it takes.
class DamageSink final : public game::HealthHandler {
    TW_COMPONENT(DamageSink)
public:
    std::vector<float> Hits;
    void DoDamage(float amount, bool showText) override
    {
        // The base handler runs first, so its own effects have happened by the time the hit is
        // listed. What is listed is the amount passed in, not the health actually lost.
        HealthHandler::DoDamage(amount, showText);
        Hits.push_back(amount);
    }
};

// A level for mob tests: a grid from a picture, the movement system, the path search, the
// tuning, a player far away (unless moved) and helpers to make mobs and targets in code.
class MobFixture {
public:
    // The order matters at the end: the path search needs Grid->Map, so the grid is built before
    // it.
    explicit MobFixture(const std::vector<std::string>& rows, float detectionRadius = 1.0f)
    {
        engine::Scene& scene = rt.Scene();
        MakeGameConfig(scene, rt.Dir(), detectionRadius, 2.0f);
        engine::GameObject& systems = scene.CreateObject("Systems");
        systems.AddComponent<game::MovementSystem>();
        systems.AddComponent<game::ParallelActionSystem>();
        // Two death effects, filled before the first frame.
        engine::GameObject& puff = rt.Runtime().Assets().TemplateStore().CreateObject("Puff");
        // The effect is made in the template store, not in the scene, so the level itself holds no
        // stray copy of it.
        puff.AddComponent<game::PoolParticle>();
        DeathEffects = systems.AddComponent<game::MobDeathsPool>();
        SetField(*DeathEffects, "count", 2);
        SetField(*DeathEffects, "prefab", &puff);
        engine::GameObject& player = scene.CreateObject("Player");
        player.AddComponent<game::PlayerController>();
        player.AddComponent<game::PlayerInventory>();
        player.GetTransform().SetPosition({500, 0, 500});
        Player = &player.GetTransform();
        Grid = std::make_unique<GridFixture>(scene, rows);
        engine::GameObject& pathsObject = scene.CreateObject("Paths");
        // Switched off before the component is added, so the path search cannot wake before it has
        // its map and the test has placed the essentials.
        pathsObject.SetActive(false);
        Paths = pathsObject.AddComponent<game::PathCreator>();
        SetField(*Paths, "_mapHandler", Grid->Map);
    }

    // Wakes the path search once the level's essentials stand.
    void Start()
    {
        Paths->GetGameObject().SetActive(true);
        rt.Frames(1);
    }

    engine::Vec3 Cell(int x, int y) { return GridFixture::Centre(Grid->Map->Cell(x, y)); }
    // Where a mob walks on a cell: 0.7 above the cell's centre.
    engine::Vec3 Stand(int x, int y) { return Cell(x, y) + engine::Vec3{0.0f, 0.7f, 0.0f}; }

    // An essential the mobs go for; it takes hits through a DamageSink.
    engine::GameObject& Essential(int x, int y)
    {
        // Parented under the level's first child, so the grid's level must have one. The position
        // is set after parenting and in world space, so the parent's own placement does not shift
        // it.
        engine::GameObject& e = rt.Scene().CreateObject("Essential", Grid->Level->GetTransform().GetChild(0));
        e.SetLayer(engine::Layers::NameToLayer("Essential"));
        e.GetTransform().SetPosition(Cell(x, y));
        e.AddComponent<game::EssentialObject>();
        e.AddComponent<engine::BoxCollider>();
        e.AddComponent<DamageSink>();
        return e;
    }

    // A target outside the grid's knowledge: something with a health handler standing there.
    DamageSink& Target(const engine::Vec3& at, const std::string& layer = "Tower")
    {
        // Stands at the scene's root, not under the level. The default layer is in the annoyance
        // mask Mob() sets; a layer other than Player, Tower or Essential falls outside that mask.
        engine::GameObject& t = rt.Scene().CreateObject("Target");
        t.SetLayer(engine::Layers::NameToLayer(layer));
        t.GetTransform().SetPosition(at);
        t.AddComponent<engine::BoxCollider>();
        return *t.AddComponent<DamageSink>();
    }

    // Kind must be a component with the fields set below, since they are found by name. The mob is
    // put together while inactive and switched on last, so its components wake with the fields,
    // collider and ground checker in place.
    template <class Kind>
    Kind& Mob(int x, int y, float speed = 10.0f, float health = 10.0f, float range = 0.8f, float damage = 2.0f,
              game::MobType type = game::MobType::WALKING)
    {
        engine::GameObject& mob = rt.Scene().CreateObject("Mob");
        mob.SetActive(false);
        mob.SetLayer(engine::Layers::NameToLayer("Mob"));
        mob.GetTransform().SetPosition(Stand(x, y));
        // Kinematic, so forces and collisions do not move the body and its motion comes from code.
        mob.AddComponent<engine::Rigidbody>()->SetKinematic(true);
        auto* capsule = mob.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.0f);
        Kind& kind = *mob.AddComponent<Kind>();
        SetField(kind, "_speed", speed);
        SetField(kind, "_health", health);
        SetField(kind, "_range", range);
        SetField(kind, "_damage", damage);
        SetField(kind, "_mobType", type);
        SetField(kind, "_annoyanceMask", engine::Layers::GetMask({"Player", "Tower", "Essential"}));
        auto* animator = mob.AddComponent<engine::Animator>();
        // The same animator goes to the mob and, further down, to its stun effect, so both act on
        // one animation state.
        SetField(kind, "_animator", animator);
        mob.AddComponent<game::MobHealthHandler>();
        mob.AddComponent<engine::Outline>();
        mob.AddComponent<game::SlownessEffect>();
        auto* stun = mob.AddComponent<game::StunEffect>();
        SetField(*stun, "_animator", animator);
        engine::GameObject& checker = rt.Scene().CreateObject("Checker", &mob.GetTransform());
        checker.SetLayer(engine::Layers::NameToLayer("MobChecker"));
        // The mob stands 0.7 above the cell's centre, so the checker sits at 0.7 - 0.6 = 0.1 above
        // it, and its radius of 0.1 just reaches down to the centre's height.
        checker.GetTransform().SetLocalPosition({0.0f, -0.6f, 0.0f});
        checker.AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        // A trigger reports overlaps without pushing, so the checker does not act as a solid part
        // of the mob.
        checker.GetComponent<engine::SphereCollider>()->SetTrigger(true);
        checker.AddComponent<game::MobGroundChecker>();
        mob.SetActive(true);
        return kind;
    }

    // Walks the whole grid, with y running along the map's Z count. Every cell needs a MapObject,
    // as it is used without a null check.
    int BusyCells()
    {
        int busy = 0;
        for (int x = 0; x < Grid->Map->CountX(); ++x)
            for (int y = 0; y < Grid->Map->CountZ(); ++y) busy += Grid->Map->Cell(x, y).MapObject->Busy() ? 1 : 0;
        return busy;
    }

    // Declared first, so it is built before the other members and destroyed after them; the grid
    // is released while the scene still exists. The raw pointers below own nothing and hold only
    // as long as their scene objects.
    GameTestRuntime rt;
    std::unique_ptr<GridFixture> Grid;
    game::PathCreator* Paths = nullptr;
    engine::Transform* Player = nullptr;
    game::MobDeathsPool* DeathEffects = nullptr;
};

} // namespace testing_support
