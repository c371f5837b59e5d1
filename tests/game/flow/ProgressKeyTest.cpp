/*
 * Checks how a key's name is turned into its type, its default and the text used when it has no
 * default. The first test walks the fixed keys in order and looks each one up by name as well. The
 * second builds keys with the functions of Progress and expects Find to recognise them by pattern,
 * and to reject names that only resemble a key.
 */
#include "game/services/ProgressKey.h"

#include "game/services/Progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using game::Progress;
using game::ProgressKey;
using Type = ProgressKey::Type;

TEST(ProgressKeyTest, FixedKeysHaveTheirTypesAndDefaults)
{
    const struct {
        const char* Key;
        Type ValueType;
        std::optional<ProgressKey::Value> Default;
    } cases[] = {
        {Progress::CURRENT_LEVEL, Type::INT, int32_t{0}},
        {Progress::CURRENT_STAGE, Type::INT, int32_t{0}},
        {Progress::MONEY, Type::FLOAT, std::nullopt},
        {Progress::VIBRATION, Type::INT, int32_t{1}},
        {Progress::INVENTORY, Type::STRING, std::string()},
        {Progress::NEW_GAME_PLUS, Type::INT, std::nullopt},
        {Progress::UPGRADE_FIRST_TIME, Type::INT, std::nullopt},
        {Progress::BEST_TIME, Type::FLOAT, 0.0f},
        {Progress::BEST_MOBS, Type::FLOAT, 0.0f},
        {Progress::SOUND, Type::INT, int32_t{1}},
        {Progress::SOUND_VOLUME, Type::FLOAT, 1.0f},
        {Progress::MUSIC_VOLUME, Type::FLOAT, 0.8f},
    };
    // Must stop the test on a mismatch, because the loop indexes Fixed() by position in this
    // table.
    ASSERT_EQ(ProgressKey::Fixed().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Key);
        EXPECT_EQ(ProgressKey::Fixed()[i].Name, cases[i].Key) << "in the game's order";
        const auto key = ProgressKey::Find(cases[i].Key);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ValueType, cases[i].ValueType);
        EXPECT_EQ(key->Default, cases[i].Default);
        // Exactly one of the two must be present: Vibration has the default 1 and so no text,
        // while Money has no default and so needs one.
        EXPECT_NE(key->Default.has_value(), !key->Absent.empty()) << "an absent key is described one way";
    }
}

TEST(ProgressKeyTest, KeysBuiltFromPartsAreRecognisedByTheirPattern)
{
    const std::string axe = Progress::MultiplierName("Axe");
    // "Hats2" with index 12 gives PurchasedHats212, where the digits of the type run into the
    // index and the key must still be found. A trailing space or digit after a fixed key makes it
    // unknown, so fixed keys match only as a whole.
    const struct {
        std::string Key;
        std::optional<Type> ValueType; // none: not a progress key
        bool HasDefault;
    } cases[] = {
        {Progress::LevelKey(axe), Type::INT, true},
        {Progress::CostKey(axe), Type::INT, false},
        {axe, Type::FLOAT, false},
        {Progress::MultiplierName("Player"), Type::FLOAT, false},
        {Progress::PurchasedKey("Skins", 0), Type::INT, true},
        {Progress::PurchasedKey("Hats2", 12), Type::INT, true},
        {Progress::SelectedKey("Skins"), Type::INT, true},
        {"PurchasedSkins", std::nullopt, false}, // no item index
        {"LevelAxe", std::nullopt, false},       // a purchase count is kept for a multiplier only
        {"CostAxe", std::nullopt, false},
        {"currentlevel", std::nullopt, false},
        {"CurrentLevel ", std::nullopt, false},
        {"Money2", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        const auto key = ProgressKey::Find(c.Key);
        // Once this holds, a key that was found also has an expected type, so both can be
        // dereferenced below.
        ASSERT_EQ(key.has_value(), c.ValueType.has_value());
        if (!key) continue;
        EXPECT_EQ(key->ValueType, *c.ValueType);
        EXPECT_EQ(key->Default.has_value(), c.HasDefault);
        EXPECT_NE(key->Name, c.Key) << "a pattern, not the key";
    }
}
