#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Vec2i.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

namespace game {

// The run's game events as JSON lines, for testers and tools (the --events flag): one object
// per line, {"frame":N,"event":"name", then the event's fields in the order given}. The frame
// is the engine's frame count and floats are written as the shortest decimal that reads back
// the same, so one seed and one input script give the same file byte for byte.
//
// The events are also told to OnEvent's listeners (the game's sound follows them), file or
// not. While no file is open and nobody listens every call returns at once: the named
// helpers below test that before they build anything. Call the helper of the
// event; Emit is for events that have none yet.
class GameEvents {
public:
    static constexpr const char* STAGE_START = "stage_start";
    static constexpr const char* GROUP_START = "group_start";
    static constexpr const char* MOB_SPAWNED = "mob_spawned";
    static constexpr const char* MOB_DESTROYED = "mob_destroyed";
    static constexpr const char* TOWER_PLACED = "tower_placed";
    static constexpr const char* TOWER_DESTROYED = "tower_destroyed";
    static constexpr const char* PLAYER_HIT = "player_hit";
    static constexpr const char* PLAYER_DEAD = "player_dead";
    static constexpr const char* ESSENTIAL_DESTROYED = "essential_destroyed";
    static constexpr const char* WAVES_END = "waves_end";
    static constexpr const char* STAGE_COMPLETE = "stage_complete";
    static constexpr const char* STAGE_FAILED = "stage_failed";
    static constexpr const char* STAGE_END = "stage_end";
    static constexpr const char* MONEY = "money";
    static constexpr const char* ENDLESS_SPAWN = "endless_spawn";
    static constexpr const char* ENDLESS_END = "endless_end";
    static constexpr const char* POT_BROKEN = "pot_broken";
    static constexpr const char* BONUS_COLLECTED = "bonus_collected";
    static constexpr const char* BONUS_EXPIRED = "bonus_expired";

    // One named value of an event: a whole number, a float, a text or a grid cell ([x, y]).
    // It only views its name and text, which must outlive the Emit call.
    struct Field {
        Field(const char* name, int32_t value) : Name(name), Value(int64_t{value}) {}
        Field(const char* name, int64_t value) : Name(name), Value(value) {}
        Field(const char* name, float value) : Name(name), Value(value) {}
        Field(const char* name, std::string_view value) : Name(name), Value(value) {}
        Field(const char* name, engine::Vec2i value) : Name(name), Value(value) {}

        const char* Name;
        std::variant<int64_t, float, std::string_view, engine::Vec2i> Value;
    };

    // Starts writing to `file`, emptying it first (an open file is closed before).
    // std::runtime_error, naming the file and the reason, when it cannot be written.
    static void Open(const std::filesystem::path& file);
    // Ends writing; false when some line could not be written.
    static bool Close();
    // Each event as it happens: its name and fields, which live only for the call.
    static inline engine::CallbackList<std::string_view, std::span<const Field>> OnEvent;

    // Whether an event would be written or heard.
    static bool Enabled() { return _file != nullptr || !OnEvent.Empty(); }
    static void Emit(std::string_view event, std::initializer_list<Field> fields = {});

    // A stage begins (its spawners started): zero-based level and stage.
    static void StageStart(int32_t level, int32_t stage)
    {
        if (Enabled()) Emit(STAGE_START, {{"level", level}, {"stage", stage}});
    }
    // The spawner group with this index starts.
    static void GroupStart(int32_t index)
    {
        if (Enabled()) Emit(GROUP_START, {{"index", index}});
    }
    // A spawner released a mob: the mob's object name and the spawner's group index.
    static void MobSpawned(std::string_view mob, int32_t group)
    {
        if (Enabled()) Emit(MOB_SPAWNED, {{"mob", mob}, {"group", group}});
    }
    // A mob died: its object name.
    static void MobDestroyed(std::string_view mob)
    {
        if (Enabled()) Emit(MOB_DESTROYED, {{"mob", mob}});
    }
    // A tower of this inventory item now stands on the cell.
    static void TowerPlaced(std::string_view item, engine::Vec2i cell)
    {
        if (Enabled()) Emit(TOWER_PLACED, {{"item", item}, {"cell", cell}});
    }
    // A tower was destroyed (worn down or crushed) on the cell.
    static void TowerDestroyed(std::string_view item, engine::Vec2i cell)
    {
        if (Enabled()) Emit(TOWER_DESTROYED, {{"item", item}, {"cell", cell}});
    }
    // The player took damage.
    static void PlayerHit(float damage)
    {
        if (Enabled()) Emit(PLAYER_HIT, {{"damage", damage}});
    }
    static void PlayerDead()
    {
        if (Enabled()) Emit(PLAYER_DEAD);
    }
    static void EssentialDestroyed()
    {
        if (Enabled()) Emit(ESSENTIAL_DESTROYED);
    }
    // The last mob of the stage died: the reward paid.
    static void WavesEnd(int32_t reward)
    {
        if (Enabled()) Emit(WAVES_END, {{"reward", reward}});
    }
    static void StageComplete()
    {
        if (Enabled()) Emit(STAGE_COMPLETE);
    }
    static void StageFailed()
    {
        if (Enabled()) Emit(STAGE_FAILED);
    }
    // The stage's outcome is settled (its waves ended, or it is lost): 1 for a win, the part of
    // the player's health left and the lowest part of an essential's durability left (0 to 1).
    static void StageEnd(bool won, float health, float essential)
    {
        if (Enabled()) Emit(STAGE_END, {{"won", int32_t{won ? 1 : 0}}, {"health", health}, {"essential", essential}});
    }
    // The money balance changed.
    static void MoneyChanged(float balance)
    {
        if (Enabled()) Emit(MONEY, {{"balance", balance}});
    }
    // The endless mode started a spawn: the strength of the coming mob and its count-down.
    static void EndlessSpawn(float strength, float countdown)
    {
        if (Enabled()) Emit(ENDLESS_SPAWN, {{"strength", strength}, {"countdown", countdown}});
    }
    // The endless run is over: seconds survived and mobs destroyed.
    static void EndlessEnd(float time, int32_t mobs)
    {
        if (Enabled()) Emit(ENDLESS_END, {{"time", time}, {"mobs", mobs}});
    }
    // A pot broke and dropped this bonus (the bonus template's object name).
    static void PotBroken(std::string_view bonus)
    {
        if (Enabled()) Emit(POT_BROKEN, {{"bonus", bonus}});
    }
    // The player picked a bonus up (its object name).
    static void BonusCollected(std::string_view bonus)
    {
        if (Enabled()) Emit(BONUS_COLLECTED, {{"bonus", bonus}});
    }
    // A bonus's life time ran out before anyone took it.
    static void BonusExpired(std::string_view bonus)
    {
        if (Enabled()) Emit(BONUS_EXPIRED, {{"bonus", bonus}});
    }

private:
    static inline std::FILE* _file = nullptr;
    static inline bool _failed = false;
};

} // namespace game
