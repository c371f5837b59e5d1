/*
 * Describes the keys of the saved progress in two tables, each built on first use and kept: the
 * fixed keys, and the rules for keys composed of a prefix and free text. Find searches the fixed
 * table by exact name and then the rules by prefix, while Composite exposes just the descriptions
 * held in the rules. Names, defaults and bounds come mostly from Progress, so that both agree on
 * them.
 */
#include "game/services/ProgressKey.h"

#include "game/services/Progress.h"

namespace game {

namespace {

using Type = ProgressKey::Type;

// A text shorter than the prefix simply compares unequal, since substr stops at the end of the
// text.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWithDigit(std::string_view text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

// The braces fill the members in their declared order, so reordering the fields of ProgressKey
// means changing this too. Range starts empty and is added by Ranged.
ProgressKey Key(std::string name, Type type, std::optional<ProgressKey::Value> value, std::string absent = {})
{
    return {std::move(name), type, std::move(value), std::move(absent), std::nullopt};
}

ProgressKey Ranged(ProgressKey key, int32_t min, int32_t max)
{
    key.Range = std::make_pair(min, max);
    return key;
}

// A key built from parts: its fixed start and, for the shop items, the index at its end.
struct CompositeRule {
    std::string Prefix;
    bool EndsWithIndex;
    ProgressKey Key;
};

const std::vector<CompositeRule>& CompositeRules()
{
    // The free parts are authored texts, so any text fits them.
    static const std::string multiplier = Progress::MultiplierName("<specific key>");
    // None of these prefixes begins another, so the order does not affect which rule matches. A
    // new prefix that overlaps one of them must stand before the shorter one, because the first
    // match wins.
    static const std::vector<CompositeRule> rules = {
        {Progress::LevelKey(Progress::MULTIPLIER_PREFIX), false, Key(Progress::LevelKey(multiplier), Type::INT, int32_t{0})},
        {Progress::CostKey(Progress::MULTIPLIER_PREFIX), false,
         Key(Progress::CostKey(multiplier), Type::INT, std::nullopt, "the upgrade's authored start cost")},
        {Progress::MULTIPLIER_PREFIX, false,
         Key(multiplier, Type::FLOAT, std::nullopt, "the multiplier's own value, 1 unless authored")},
        {Progress::PURCHASED_PREFIX, true,
         Key(std::string(Progress::PURCHASED_PREFIX) + "<shop type><index>", Type::INT, int32_t{0})},
        {Progress::SELECTED_PREFIX, false, Key(Progress::SelectedKey("<shop type>"), Type::INT, int32_t{0})},
        // The first-time hints already shown (HintSystem::KEYS).
        {"Hint", false, Key("Hint<name>", Type::INT, std::nullopt, "only its presence counts")},
    };
    return rules;
}

} // namespace

const std::vector<ProgressKey>& ProgressKey::Fixed()
{
    // The two ranges repeat the bounds that Progress::CurrentLevel and CurrentStage enforce, so
    // they must change together. The inventory's empty string is a real default, unlike nullopt,
    // which says there is none to show.
    static const std::vector<ProgressKey> keys = {
        Ranged(Key(Progress::CURRENT_LEVEL, Type::INT, int32_t{0}), 0, Progress::MAX_LEVEL),
        Ranged(Key(Progress::CURRENT_STAGE, Type::INT, int32_t{0}), 0, Progress::STAGES_PER_LEVEL - 1),
        Key(Progress::MONEY, Type::FLOAT, std::nullopt, "the authored starting balance"),
        Key(Progress::VIBRATION, Type::INT, Progress::VIBRATION_DEFAULT),
        Key(Progress::INVENTORY, Type::STRING, std::string()),
        Key(Progress::NEW_GAME_PLUS, Type::INT, std::nullopt, "only its presence counts"),
        Key(Progress::UPGRADE_FIRST_TIME, Type::INT, std::nullopt, "only its presence counts"),
        Key(Progress::BEST_TIME, Type::FLOAT, 0.0f),
        Key(Progress::BEST_MOBS, Type::FLOAT, 0.0f),
        Key(Progress::SOUND, Type::INT, Progress::SOUND_DEFAULT),
        Key(Progress::SOUND_VOLUME, Type::FLOAT, Progress::SOUND_VOLUME_DEFAULT),
        Key(Progress::MUSIC_VOLUME, Type::FLOAT, Progress::MUSIC_VOLUME_DEFAULT),
    };
    return keys;
}

// For a composed key the result's Name is the pattern, not the key asked for: "PurchasedTower3"
// returns "Purchased<shop type><index>". "CurrentLevel" is found as a fixed key and could not
// match a "Level" rule, which looks only at the start.
std::optional<ProgressKey> ProgressKey::Find(std::string_view key)
{
    for (const ProgressKey& fixed : Fixed()) {
        if (fixed.Name == key) return fixed;
    }
    for (const CompositeRule& rule : CompositeRules()) {
        // Only the last character is checked for the index, so "PurchasedTower" matches nothing.
        if (StartsWith(key, rule.Prefix) && (!rule.EndsWithIndex || EndsWithDigit(key))) return rule.Key;
    }
    return std::nullopt;
}

const std::vector<ProgressKey>& ProgressKey::Composite()
{
    static const std::vector<ProgressKey> keys = [] {
        std::vector<ProgressKey> list;
        for (const CompositeRule& rule : CompositeRules()) list.push_back(rule.Key);
        return list;
    }();
    return keys;
}

const char* ProgressKey::TypeName(Type type)
{
    switch (type) {
    case Type::INT:
        return "int32";
    case Type::FLOAT:
        return "float";
    case Type::STRING:
        return "string";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

} // namespace game
