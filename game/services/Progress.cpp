/*
 * Reads and writes the saved progress through the runtime's settings store, and builds the
 * composed keys and the inventory text. The level, stage and volume getters repair what they read,
 * while the setters pass their value on unchecked, so an out-of-range one is stored as given and
 * only corrected on its way back. No setting is cached here, so a getter sees what the store holds
 * at that moment.
 */
#include "game/services/Progress.h"

#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

namespace game {

namespace {

// `key`'s stored int, or 0 when it lies outside min..max; such a value is logged once for
// its store.
int32_t ReadInRange(const char* key, int32_t min, int32_t max)
{
    const engine::SettingsStore& store = engine::Runtime::Instance().Store();
    const int32_t value = store.GetInt(key, 0);
    if (value >= min && value <= max) return value;
    // Lives as long as the process and is keyed by store, key and value, so a second bad value
    // under the same key, or the same one in another store, is logged again.
    static std::set<std::tuple<std::string, std::string, int32_t>> told;
    if (told.emplace(store.Path().string(), key, value).second) {
        engine::Log::Write(std::string("Progress: the stored ") + key + " " + std::to_string(value) + " is outside " +
                           std::to_string(min) + ".." + std::to_string(max) + "; it reads as 0");
    }
    return 0;
}

} // namespace

int32_t Progress::CurrentLevel() { return ReadInRange(CURRENT_LEVEL, 0, MAX_LEVEL); }
void Progress::SetCurrentLevel(int32_t level) { engine::Runtime::Instance().Store().SetInt(CURRENT_LEVEL, level); }
// The bounds are inclusive: with five stages, a stored 4 is kept and a stored 5 reads as 0.
int32_t Progress::CurrentStage() { return ReadInRange(CURRENT_STAGE, 0, STAGES_PER_LEVEL - 1); }
void Progress::SetCurrentStage(int32_t stage) { engine::Runtime::Instance().Store().SetInt(CURRENT_STAGE, stage); }
bool Progress::VibrationOn() { return engine::Runtime::Instance().Store().GetInt(VIBRATION, VIBRATION_DEFAULT) == 1; }
void Progress::SetVibration(bool on) { engine::Runtime::Instance().Store().SetInt(VIBRATION, on ? 1 : 0); }
bool Progress::SoundOn() { return engine::Runtime::Instance().Store().GetInt(SOUND, SOUND_DEFAULT) == 1; }
void Progress::SetSoundOn(bool on) { engine::Runtime::Instance().Store().SetInt(SOUND, on ? 1 : 0); }

namespace {
float Volume(const char* key, float fallback)
{
    const float v = engine::Runtime::Instance().Store().GetFloat(key, fallback);
    // NaN is tested first because its comparisons are all false, so the clamp would hand it
    // through. Otherwise 1.7 reads as 1 and -0.2 as 0.
    return std::isnan(v) ? fallback : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

float Progress::SoundVolume() { return Volume(SOUND_VOLUME, SOUND_VOLUME_DEFAULT); }
float Progress::MusicVolume() { return Volume(MUSIC_VOLUME, MUSIC_VOLUME_DEFAULT); }
void Progress::SetSoundVolume(float volume) { engine::Runtime::Instance().Store().SetFloat(SOUND_VOLUME, volume); }
void Progress::SetMusicVolume(float volume) { engine::Runtime::Instance().Store().SetFloat(MUSIC_VOLUME, volume); }

std::string Progress::MultiplierName(std::string_view specificKey)
{
    return MULTIPLIER_PREFIX + std::string(specificKey);
}

std::string Progress::LevelKey(std::string_view multiplierName) { return LEVEL_PREFIX + std::string(multiplierName); }

std::string Progress::CostKey(std::string_view multiplierName) { return COST_PREFIX + std::string(multiplierName); }

// No separator stands between the parts: shop type "Tower" with index 3 gives "PurchasedTower3".
std::string Progress::PurchasedKey(std::string_view shopType, int32_t index)
{
    return PURCHASED_PREFIX + std::string(shopType) + std::to_string(index);
}

std::string Progress::SelectedKey(std::string_view shopType) { return SELECTED_PREFIX + std::string(shopType); }

std::string Progress::FormatInventory(const std::vector<std::string>& itemNames)
{
    std::string text;
    for (size_t i = 0; i < itemNames.size(); ++i) {
        if (i > 0) text += '_';
        text += itemNames[i];
    }
    return text;
}

// Undoes FormatInventory as long as no item name contains "_" itself; such a name comes back as
// several pieces. An empty list does not survive the round trip either, as it returns as one empty
// piece.
std::vector<std::string> Progress::SplitInventory(std::string_view text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find('_', start);
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        // After a trailing "_" this equals the text's length, which substr still accepts, so "a_"
        // ends with an empty piece.
        start = at + 1;
    }
    return pieces;
}

} // namespace game
