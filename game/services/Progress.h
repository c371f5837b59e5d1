#pragma once

#include <cstdint>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Every key of the saved progress, with its type and its value when absent, and the formats
// of the keys and values built from parts. Progress is written the moment it changes.
class Progress {
public:
    // int32, absent 0: the zero-based level; it keeps counting past the end of the level list.
    static constexpr const char* CURRENT_LEVEL = "CurrentLevel";
    // int32, absent 0: the zero-based stage within the level, 0 to 4.
    static constexpr const char* CURRENT_STAGE = "CurrentStage";
    static constexpr int32_t STAGES_PER_LEVEL = 5;
    // The highest level the game plays: its stages counted through the whole list
    // (level x 5 + stage), and a jump of a level past them, still fit an int32.
    static constexpr int32_t MAX_LEVEL = (INT32_MAX - 2 * STAGES_PER_LEVEL) / STAGES_PER_LEVEL;
    // float, absent: the currency's authored starting balance.
    static constexpr const char* MONEY = "Money";
    // int32, absent 1: 1 means haptic pulses on, any other value off.
    static constexpr const char* VIBRATION = "Vibration";
    static constexpr int32_t VIBRATION_DEFAULT = 1;
    // int32, absent 1: 1 means sound and music heard, any other value muted.
    static constexpr const char* SOUND = "Sound";
    static constexpr int32_t SOUND_DEFAULT = 1;
    // float, absent 1 and 0.8: the effects' and the music's volume, 0 to 1 (clamped on reading).
    static constexpr const char* SOUND_VOLUME = "SoundVolume";
    static constexpr float SOUND_VOLUME_DEFAULT = 1.0f;
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr float MUSIC_VOLUME_DEFAULT = 0.8f;
    // string, absent empty: the towers chosen for the current level (see FormatInventory).
    static constexpr const char* INVENTORY = "Inventory";
    // int32, tested for presence: the whole level list was finished once.
    static constexpr const char* NEW_GAME_PLUS = "NewGamePlus";
    // int32, tested for presence: the first upgrade was bought.
    static constexpr const char* UPGRADE_FIRST_TIME = "UpgradeFirstTime";
    // float, absent 0: best endless survival time in seconds.
    static constexpr const char* BEST_TIME = "BestTime";
    // float, absent 0: best endless kill count.
    static constexpr const char* BEST_MOBS = "BestMobs";

    // The fixed parts of the keys built from parts.
    static constexpr const char* MULTIPLIER_PREFIX = "TowerParamsMultiplier";
    static constexpr const char* LEVEL_PREFIX = "Level";
    static constexpr const char* COST_PREFIX = "Cost";
    static constexpr const char* PURCHASED_PREFIX = "Purchased";
    static constexpr const char* SELECTED_PREFIX = "Selected";

    // The stored level and stage, or 0 (as for a new player) while the stored one is outside
    // 0..MAX_LEVEL or 0..4 (a store edited by hand); the first such read writes a log line.
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t level);
    static int32_t CurrentStage();
    static void SetCurrentStage(int32_t stage);
    static bool VibrationOn();
    static void SetVibration(bool on);
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);

    // The multiplier name of a tower upgrade: "TowerParamsMultiplier" + its specific key.
    static std::string MultiplierName(std::string_view specificKey);
    // int32, absent 0: upgrades bought for a multiplier.
    static std::string LevelKey(std::string_view multiplierName);
    // int32, absent the upgrade's start cost: the price of the next upgrade.
    static std::string CostKey(std::string_view multiplierName);
    // int32, absent 0: 1 when the shop item is owned.
    static std::string PurchasedKey(std::string_view shopType, int32_t index);
    // int32, absent 0: the selected shop item.
    static std::string SelectedKey(std::string_view shopType);

    // The chosen towers' item names in order, joined by "_".
    static std::string FormatInventory(const std::vector<std::string>& itemNames);
    // The pieces between the "_"s, empty pieces kept (the empty text gives one empty piece).
    static std::vector<std::string> SplitInventory(std::string_view text);
};

} // namespace game
