/*
 * Lists, prints, changes or clears the saved progress from the command line. Run splits the
 * arguments into a data directory and words, checks action, key and value, and only then opens the
 * store. Values travel as a variant whose alternative follows the key's type: Parse and Read fill
 * it, Write and Format branch on it. The store's log lines are collected meanwhile and turn the
 * exit status into 2.
 */
#include "app/ProgressCommand.h"

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"
#include "game/services/ProgressKey.h"
#include "game/util/TextFormat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace app {

namespace {

using engine::SettingsStore;
using game::ProgressKey;
using game::TextFormat;
using Type = ProgressKey::Type;
using Value = ProgressKey::Value;

constexpr const char* SEE_HELP = " (see tidewell progress --help)";

// `quoteText` separates the two uses: list and the help quote texts so that their ends are
// visible, while get prints the bare text.
std::string Format(const Value& value, bool quoteText)
{
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return TextFormat::Float(*f);
    const std::string& text = std::get<std::string>(value);
    return quoteText ? TextFormat::Quoted(text) : text;
}

// What the game reads while `key` is absent, as list and the help show it.
std::string Absence(const ProgressKey& key)
{
    if (key.Default) return Format(*key.Default, true) + " (absent: the default)";
    return "- (absent: " + key.Absent + ")";
}

std::string HelpText()
{
    std::string text = "usage: tidewell progress [--data-dir DIR] list\n"
                       "       tidewell progress [--data-dir DIR] get KEY\n"
                       "       tidewell progress [--data-dir DIR] set KEY VALUE\n"
                       "       tidewell progress [--data-dir DIR] reset\n"
                       "Shows and edits the saved progress (kept in $XDG_DATA_HOME/tidewell unless\n"
                       "--data-dir says otherwise). list shows every key with its type and value, get\n"
                       "prints the value the game reads, set stores a value of the key's type (int32:\n"
                       "a whole number, float: a finite number, string: any text), reset deletes every\n"
                       "key, as for a new player.\n"
                       "keys (<...> is an authored text or a number):\n";
    // Built from the key definitions themselves, so a key added there shows up in the help without
    // a change here.
    for (const auto* keys : {&ProgressKey::Fixed(), &ProgressKey::Composite()}) {
        for (const ProgressKey& key : *keys) {
            text += "  " + key.Name + " " + ProgressKey::TypeName(key.ValueType);
            if (key.Range) {
                text += ' ';
                text += std::to_string(key.Range->first);
                text += "..";
                text += std::to_string(key.Range->second);
            }
            text += ", absent: ";
            text += key.Default ? Format(*key.Default, true) : key.Absent;
            text += "\n";
        }
    }
    return text;
}

// The result is the definition, whose Name can differ from `key` when a composite key was typed.
// Callers therefore keep using the typed name for the store and for messages.
ProgressKey Known(const std::string& key)
{
    if (auto found = ProgressKey::Find(key)) return *found;
    throw UsageError("progress: " + TextFormat::Quoted(key) + " is not a progress key" + SEE_HELP);
}

// strtof skips leading blanks and stops at the first character it cannot use, so both ends are
// checked here: "1.5" passes, while " 1.5", "1.5x" and an empty text are refused. "inf", "nan" and
// an overflowing "1e99" do parse, and are turned away by the isfinite test.
float ParseFloat(const std::string& key, const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    const bool whole = !text.empty() && !std::isspace(static_cast<unsigned char>(text.front())) && *end == '\0';
    if (!whole || !std::isfinite(value))
        throw UsageError("progress: " + key + " needs a finite float, not " + TextFormat::Quoted(text));
    return value;
}

// Turns the typed text into the alternative that matches the key's type, which later decides the
// type Write stores. A key without a range gets the full int32 span as its bounds. Strings are
// taken as they are, the empty one included.
Value Parse(const std::string& key, const ProgressKey& known, const std::string& text)
{
    switch (known.ValueType) {
    case Type::INT: {
        // A level or stage the game does not play would read as a new player's.
        const auto [min, max] = known.Range.value_or(
            std::make_pair(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        return static_cast<int32_t>(ParseInteger("progress: " + key, text, min, max));
    }
    case Type::FLOAT:
        return ParseFloat(key, text);
    case Type::STRING:
        break;
    }
    return text;
}

// `type` picks the getter and so the alternative returned. Both callers first ask UnreadableValue
// and pass the kind the store reports for the key.
Value Read(const SettingsStore& store, const std::string& key, Type type)
{
    switch (type) {
    case Type::INT:
        return store.GetInt(key);
    case Type::FLOAT:
        return store.GetFloat(key);
    case Type::STRING:
        break;
    }
    return store.GetString(key);
}

void Write(SettingsStore& store, const std::string& key, const Value& value)
{
    if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    else store.SetString(key, std::get<std::string>(value));
}

// Whether the game reads `value` as it is (a level or stage outside what it plays reads as
// absent).
bool InRange(const ProgressKey& key, const Value& value)
{
    // A key without a range and a value that is not an integer always pass. Both bounds belong to
    // the range: with 1 to 5, the values 1 and 5 pass and 0 and 6 do not.
    const auto* number = std::get_if<int32_t>(&value);
    return !key.Range || !number || (*number >= key.Range->first && *number <= key.Range->second);
}

// A stored key's line of the list; `known` is its definition, if the game has one.
std::string StoredLine(const SettingsStore& store, const std::string& key, Type stored,
                       const std::optional<ProgressKey>& known)
{
    // Asked before Read, because such an entry has a stored type but no value of that type to
    // show.
    if (const auto unreadable = store.UnreadableValue(key)) {
        return key + " " + ProgressKey::TypeName(stored) + " - (wrong type: it holds " + *unreadable +
               ", so this counts as absent)\n";
    }
    // Read by its stored type rather than the defined one, so a value of the wrong type is still
    // shown next to the remark.
    const Value value = Read(store, key, stored);
    std::string line = key + " " + ProgressKey::TypeName(stored) + " " + Format(value, true);
    // At most one remark is added, and the order matters: the type is compared only for a known
    // key, the range only once the type fits. InRange fails only for a key that has a range, so
    // Range can be dereferenced in the last branch.
    if (!known) {
        line += " (not a progress key)";
    } else if (known->ValueType != stored) {
        line += " (wrong type: the game reads ";
        line += ProgressKey::TypeName(known->ValueType);
        line += ", so this counts as absent)";
    } else if (!InRange(*known, value)) {
        line += " (out of range: the game reads " + std::to_string(known->Range->first) + " to " +
                std::to_string(known->Range->second) + ", so this counts as absent)";
    }
    return line + "\n";
}

// Works in two passes: first the fixed keys in the order of their definitions, stored or not, then
// whatever else the store holds.
std::string List(const SettingsStore& store)
{
    std::string text;
    for (const ProgressKey& key : ProgressKey::Fixed()) {
        if (const auto stored = store.KindOf(key.Name)) text += StoredLine(store, key.Name, *stored, key);
        else text += key.Name + " " + ProgressKey::TypeName(key.ValueType) + " " + Absence(key) + "\n";
    }
    for (const std::string& key : store.Keys()) {
        const auto known = ProgressKey::Find(key);
        const auto stored = store.KindOf(key);
        // A fixed key finds the definition with its own name and was printed above. A composite
        // key's definition carries the <...> form as its name, so the names differ and the key is
        // listed here, as is a key without a definition.
        if (stored && !(known && known->Name == key)) text += StoredLine(store, key, *stored, known);
    }
    return text;
}

std::string Get(const SettingsStore& store, const std::string& name, const ProgressKey& key)
{
    const auto stored = store.KindOf(name);
    // An absent key gives an empty optional, which equals no type, so this one comparison covers
    // both a missing key and a wrong type.
    if (stored == key.ValueType && !store.UnreadableValue(name)) {
        const Value value = Read(store, name, key.ValueType);
        if (InRange(key, value)) return Format(value, false);
    }
    // Reached when the stored value is missing, mistyped, unreadable or out of range. With a range
    // of 1 to 5 and a default of 1, a stored 9 prints 1.
    if (key.Default) return Format(*key.Default, false);
    const std::string what = stored ? std::string(" holds a ") + ProgressKey::TypeName(*stored) + ", not a " +
                                          ProgressKey::TypeName(key.ValueType)
                                    : std::string(" is not stored");
    throw std::runtime_error("progress: " + name + what + " (when absent: " + key.Absent + ")");
}

// A change to a store this run cannot write (another game has it, the file is read-only)
// would last only until the command ends: refused, after the store's own line says why.
void RequireWritable(const SettingsStore& store, const std::string& action)
{
    if (!store.KeepsProgress())
        throw std::runtime_error("progress: " + action + " changed nothing: " + store.Path().string() +
                                 " cannot be written now");
}

// Takes the store's log lines for the command's lifetime: each is a problem with the store
// (a damaged file moved aside, a write kept only in memory), shown on stderr at the end.
class StoreProblems {
public:
    StoreProblems()
    {
        // The sink holds `this`, so the object must stay where it is, hence the deleted copies.
        // Each line is copied into a string because a string_view does not own its text.
        engine::Log::SetSink([this](std::string_view line) { _lines.emplace_back(line); });
    }
    // The sink goes first, as it must not outlive the object. Report then prints what is left,
    // such as the lines collected before an exception ended Run; its result is dropped, so they no
    // longer affect the status.
    ~StoreProblems()
    {
        engine::Log::SetSink({});
        Report(0);
    }
    StoreProblems(const StoreProblems&) = delete;
    StoreProblems& operator=(const StoreProblems&) = delete;

    // `status`, or 2 when the store had problems.
    int Report(int status)
    {
        for (const std::string& line : _lines) std::fprintf(stderr, "tidewell: progress: %s\n", line.c_str());
        const bool any = !_lines.empty();
        // Emptied so that the destructor's call does not print the same lines again.
        _lines.clear();
        return any ? 2 : status;
    }

private:
    std::vector<std::string> _lines;
};

} // namespace

ProgressCommand::ProgressCommand(std::vector<std::string> args) : _args(std::move(args)) {}

int ProgressCommand::Run(std::ostream& out) const
{
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> words;
    // --data-dir is taken anywhere on the line, and the last one wins. Other options count only
    // ahead of the first word, so in `set KEY -5` the "-5" is kept as the value.
    for (size_t i = 0; i < _args.size(); ++i) {
        const std::string& a = _args[i];
        if (a == "--data-dir") {
            if (i + 1 >= _args.size()) throw UsageError("progress: --data-dir needs a value");
            dataDir = _args[++i];
        } else if (words.empty() && (a == "--help" || a == "-h")) {
            out << HelpText();
            return out ? 0 : 1;
        } else if (words.empty() && !a.empty() && a.front() == '-') {
            throw UsageError("progress: unknown option \"" + a + "\"" + SEE_HELP);
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) throw UsageError(std::string("progress needs list, get KEY, set KEY VALUE or reset") + SEE_HELP);

    // Everything is checked before the store is opened, so a refused command writes nothing.
    const std::string& action = words.front();
    // `count` includes the action itself, so get with its one key expects 2. Passing this check is
    // what allows words[1] and words[2] to be read below.
    const auto expect = [&](size_t count, const char* form) {
        if (words.size() != count) throw UsageError("progress: " + action + " takes " + form + SEE_HELP);
    };
    std::optional<ProgressKey> key;
    std::optional<Value> value;
    if (action == "list" || action == "reset") {
        expect(1, "no arguments");
    } else if (action == "get") {
        expect(2, "one KEY");
        key = Known(words[1]);
    } else if (action == "set") {
        expect(3, "KEY VALUE");
        key = Known(words[1]);
        value = Parse(words[1], *key, words[2]);
    } else {
        throw UsageError("progress: unknown command \"" + action + "\"" + SEE_HELP);
    }

    // Declared before the store, so it catches lines logged while the store opens and is destroyed
    // after it.
    StoreProblems problems;
    SettingsStore store(engine::DataDirectory::Resolve(dataDir) / GameSession::PROGRESS_FILE);
    std::string text;
    if (action == "list") {
        text = List(store);
    } else if (action == "get") {
        text = Get(store, words[1], *key) + "\n";
    } else if (action == "set") {
        RequireWritable(store, action);
        Write(store, words[1], *value);
    } else {
        RequireWritable(store, action);
        // Counted before the deletion, since afterwards there would be nothing left to count.
        const size_t count = store.Keys().size();
        store.DeleteAll();
        // Changes still unsaved after DeleteAll mean that the file was not rewritten, so the count
        // is not printed as a success.
        if (store.HasUnsavedChanges()) throw std::runtime_error("progress: reset deleted nothing: the store could not be written");
        text = "deleted " + std::to_string(count) + (count == 1 ? " key\n" : " keys\n");
    }
    // The text is complete before anything is printed, so a command that throws leaves `out`
    // untouched.
    out << text;
    // Flushed before the status is chosen, so that a failed write shows in the stream's state and
    // gives 1, or 2 if the store had problems as well.
    out.flush();
    return problems.Report(out ? 0 : 1);
}

} // namespace app
