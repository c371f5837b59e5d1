#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

namespace {

using Value = std::variant<int32_t, float, std::string>;

// A row whose value its kind cannot hold: an int beyond int32, a double beyond float, text
// where a number belongs (a store edited by hand or by another program). No getter reads it.
struct Unreadable {
    int Kind;
    std::string What; // the value as found, for the log and the tools
};

// What a key holds as the store reads it.
using Cell = std::variant<int32_t, float, std::string, Unreadable>;

Cell ToCell(const Value& value)
{
    return std::visit([](const auto& v) { return Cell(v); }, value);
}

// The numbers in the `kind` column; they are part of the file format, never renumber them.
constexpr int KIND_INT = 1;
constexpr int KIND_FLOAT = 2;
constexpr int KIND_STRING = 3;

// float_value has no declared type on purpose: a REAL column would let SQLite store a
// whole-number float as an integer, which turns -0.0 into 0.0. Without a type the double
// is kept bit for bit, and every float converts to a double exactly.
constexpr const char* SCHEMA_SQL = "CREATE TABLE IF NOT EXISTS settings("
                                   "key TEXT PRIMARY KEY NOT NULL, "
                                   "kind INTEGER NOT NULL, "
                                   "int_value INTEGER, "
                                   "float_value, "
                                   "text_value TEXT)";
constexpr const char* SELECT_SQL = "SELECT kind, int_value, float_value, text_value FROM settings WHERE key = ?1";
constexpr const char* UPSERT_SQL = "INSERT OR REPLACE INTO settings(key, kind, int_value, float_value, text_value) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* DELETE_SQL = "DELETE FROM settings WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM settings";
constexpr const char* BEGIN_SQL = "BEGIN IMMEDIATE";
constexpr const char* COMMIT_SQL = "COMMIT";
constexpr const char* ROLLBACK_SQL = "ROLLBACK";
constexpr const char* KEYS_SQL = "SELECT key, kind FROM settings";

constexpr int BUSY_TIMEOUT_MS = 2000;
// A file that cannot be read while opening is tried this often, with these pauses between
// (a card or disk that is slow to wake up), before the store runs on without it.
constexpr int OPEN_ATTEMPTS = 3;
constexpr std::chrono::milliseconds OPEN_RETRY_PAUSE{50};
// Damaged files are moved to "<name>.corrupt-<n>"; past this many we give up moving.
constexpr int MAX_ASIDE_FILES = 1000;
constexpr const char* SIBLING_SUFFIXES[] = {"-wal", "-shm"};
// How much of a failed quick_check's report goes into the log line.
constexpr size_t MAX_VERDICT_LENGTH = 160;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// Raised only while opening, and always caught there.
struct OpenFailure {
    std::string Problem;
    bool Damaged;          // the file is not a usable settings store, as opposed to unreachable
    bool ReadOnly = false; // the file is there but cannot be written (a read-only file or folder)
};

// Whether a failure to open for writing means the file or its folder cannot be written.
bool IsReadOnlyCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

bool IsDamageCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Whether a quick_check verdict names a page it could not read for a reason other than
// damage ("unable to get the page. error code=266" is a failed read).
bool ReportsReadFailure(const std::string& verdict)
{
    constexpr std::string_view marker = "error code=";
    for (size_t at = verdict.find(marker); at != std::string::npos; at = verdict.find(marker, at + 1)) {
        const int code = std::atoi(verdict.c_str() + at + marker.size());
        if (!IsDamageCode(code)) return true;
    }
    return false;
}

std::string Describe(sqlite3* db, int code)
{
    std::string text = sqlite3_errstr(code);
    if (db && sqlite3_errcode(db) == code) {
        const std::string detail = sqlite3_errmsg(db);
        if (detail != text) text += ": " + detail;
    }
    return text;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    const char* data = text.data() ? text.data() : "";
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindValue(sqlite3_stmt* statement, const Value& value)
{
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, KIND_INT);
        sqlite3_bind_int(statement, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // SQLite stores a NaN as NULL; ReadRow turns that back into a NaN.
        sqlite3_bind_int(statement, 2, KIND_FLOAT);
        sqlite3_bind_double(statement, 4, static_cast<double>(*f));
    } else {
        sqlite3_bind_int(statement, 2, KIND_STRING);
        BindText(statement, 5, std::get<std::string>(value));
    }
}

// How an unreadable column looks, in a few words.
std::string DescribeColumn(sqlite3_stmt* statement, int column)
{
    constexpr size_t MAX_SHOWN = 40;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(statement, column));
        return text;
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
        std::string shown(text ? text : "", text ? std::min(size, MAX_SHOWN) : 0);
        return "the text \"" + shown + (size > MAX_SHOWN ? "...\"" : "\"");
    }
    case SQLITE_NULL:
        return "no value";
    default:
        return "a blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes";
    }
}

Cell ReadInt(sqlite3_stmt* statement)
{
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
        const int64_t value = sqlite3_column_int64(statement, 1);
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(value);
        return Unreadable{KIND_INT, DescribeColumn(statement, 1) + ", beyond the int32 range"};
    }
    return Unreadable{KIND_INT, DescribeColumn(statement, 1) + " where an int32 belongs"};
}

Cell ReadFloat(sqlite3_stmt* statement)
{
    switch (sqlite3_column_type(statement, 2)) {
    case SQLITE_NULL:
        return std::numeric_limits<float>::quiet_NaN(); // how SQLite keeps a NaN
    case SQLITE_INTEGER:
        // Every int64 has a nearest float; a whole number written by hand is that number.
        return static_cast<float>(sqlite3_column_int64(statement, 2));
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement, 2);
        // A finite double past the float range has no float: converting it is undefined.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            return Unreadable{KIND_FLOAT, DescribeColumn(statement, 2) + ", beyond the float range"};
        return static_cast<float>(value);
    }
    default:
        return Unreadable{KIND_FLOAT, DescribeColumn(statement, 2) + " where a float belongs"};
    }
}

std::optional<Cell> ReadRow(sqlite3_stmt* statement)
{
    switch (sqlite3_column_int(statement, 0)) {
    case KIND_INT:
        return ReadInt(statement);
    case KIND_FLOAT:
        return ReadFloat(statement);
    case KIND_STRING: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
        const int size = sqlite3_column_bytes(statement, 3);
        return Cell(std::string(text ? text : "", text ? static_cast<size_t>(size) : 0));
    }
    default:
        return std::nullopt; // a kind this build does not know reads as absent
    }
}

bool IsKnownKind(int kind) { return kind == KIND_INT || kind == KIND_FLOAT || kind == KIND_STRING; }

// Log lines are single lines, whatever SQLite's messages (quick_check reports span lines)
// or the game's keys contain.
void WriteLogLine(std::string line)
{
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    Log::Write(line);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix)
{
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Renames a damaged file and its WAL siblings to the first free "<name>.corrupt-<n>".
// Returns the new name, or nothing (with `problem` set) when the file cannot be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& problem)
{
    for (int n = 1; n <= MAX_ASIDE_FILES; ++n) {
        const auto aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            problem = ec.message();
            return std::nullopt;
        }
        for (const char* suffix : SIBLING_SUFFIXES) {
            const auto sibling = WithSuffix(path, suffix);
            if (!std::filesystem::exists(std::filesystem::symlink_status(sibling, ec))) continue;
            std::filesystem::rename(sibling, WithSuffix(aside, suffix), ec);
            // A stale WAL left beside the fresh store would be replayed into it.
            if (ec) std::filesystem::remove(sibling, ec);
        }
        return aside;
    }
    problem = "too many earlier damaged copies beside it";
    return std::nullopt;
}

// Guards the lock files held: they belong to the process, whichever store opened them.
std::mutex& HeldLocksMutex()
{
    static std::mutex mutex;
    return mutex;
}

// A lock file beside the store ("<name>.lock"), held while a store of this process has it
// open, tells a second game on the same data directory that the store is taken. The system
// drops the lock when the holder dies, however it dies, so a crash leaves none behind.
// Stores of one process share the lock (tests open one file twice).
class StoreLock {
public:
    enum class State { HELD, TAKEN, UNAVAILABLE };

    static State Acquire(const std::filesystem::path& store, std::string& key)
    {
        std::error_code ec;
        key = std::filesystem::weakly_canonical(store, ec).string();
        if (ec) key = store.string();
        const std::lock_guard lock(HeldLocksMutex());
        if (const auto it = Held().find(key); it != Held().end()) {
            ++it->second.Count;
            return State::HELD;
        }
        const std::string file = key + ".lock";
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); // a read-only folder
        if (fd < 0) return State::UNAVAILABLE;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool taken = errno == EWOULDBLOCK;
            ::close(fd);
            return taken ? State::TAKEN : State::UNAVAILABLE;
        }
        Held().emplace(key, Entry{fd, 1});
        return State::HELD;
    }

    static void Release(const std::string& key)
    {
        const std::lock_guard lock(HeldLocksMutex());
        const auto it = Held().find(key);
        if (it == Held().end() || --it->second.Count > 0) return;
        ::close(it->second.Fd); // closing drops the lock
        Held().erase(it);
    }

private:
    struct Entry {
        int Fd;
        int Count;
    };
    static std::map<std::string, Entry>& Held()
    {
        static std::map<std::string, Entry> held;
        return held;
    }
};

// `path` as an SQLite URI that opens the file read-only and immutable: no locks, no journal
// files made beside it (a read-only folder takes none).
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    static const char HEX[] = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += HEX[byte >> 4];
            uri += HEX[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

} // namespace

struct SettingsStore::Impl {
    std::filesystem::path Path;
    Database Db; // declared before the statements, so it is closed after them
    Statement Select;
    Statement Upsert;
    Statement Delete;
    Statement DeleteAll;
    Statement Begin;
    Statement Commit;
    Statement Rollback;
    // What the game stored that is not in the file yet (nullopt: deleted), read before the
    // file. Every write takes all of it to the file in one transaction, so a write that
    // failed is made good by the next one that succeeds.
    std::map<std::string, std::optional<Value>, std::less<>> Pending;
    // A DeleteAll not in the file yet: the file's rows read as gone.
    bool WipePending = false;
    // Set while writes keep failing, so a full disk logs one line, not one per write.
    bool Failing = false;
    // This run saves nothing: the file is only read (it, its folder or another game has it)
    // or could not be had at all (the settings live in memory). What the game stores is kept
    // in Pending for this run; the one log line about it was written when it opened.
    bool SavesNothing = false;
    // The keys whose unreadable value was logged, so each is told once.
    std::set<std::string, std::less<>> ToldUnreadable;
    // The key of the lock held for this store, empty when none is.
    std::string LockKey;
    std::mutex Mutex;

    void Open();
    // Opens the file only for reading, after `why` (one line says so).
    void OpenReadOnly(const std::string& why);
    // Opens `file`; on failure the connection is closed again and the reason returned.
    std::optional<OpenFailure> Attempt(const std::string& file);
    void TryOpen(const std::string& file);
    void TryOpenReadOnly(const std::string& file, bool immutable);
    void StartAfresh(const std::string& damage);
    void FallBackToMemory(const std::string& what);
    void Close();
    void Exec(const char* sql);
    void QuickCheck();
    Statement Prepare(const char* sql);

    std::optional<Cell> Read(std::string_view key);
    void TellUnreadable(std::string_view key, const Unreadable& value);
    void Store(std::string_view key, const std::optional<Value>& value);
    void WipeAll();
    // Writes what is pending in one transaction; false (and nothing written) on failure.
    bool Flush(std::string& problem);
    // Writes only `key` of what is pending.
    void FlushOnly(std::string_view key);
    bool WritePending(std::string& problem);
    std::vector<std::string> AllKeys();
    int Run(sqlite3_stmt* statement, std::string& problem);
    void ReportFailure(const std::string& what, const std::string& problem);
};

void SettingsStore::Impl::Open()
{
    std::error_code ec;
    // A failure here shows up as the open failing, with SQLite's own message.
    if (Path.has_parent_path()) std::filesystem::create_directories(Path.parent_path(), ec);
    std::string key;
    const StoreLock::State lock = StoreLock::Acquire(Path, key);
    if (lock == StoreLock::State::HELD) LockKey = key;
    if (lock == StoreLock::State::TAKEN) {
        // Two games writing one store would overwrite each other's progress.
        OpenReadOnly("another game is using " + Path.string());
        return;
    }
    // Only a file found damaged twice over is moved aside: a read that fails, or comes back
    // wrong once, must not cost the player a store that is whole.
    std::optional<OpenFailure> failure;
    int damagedAttempts = 0;
    for (int attempt = 1; attempt <= OPEN_ATTEMPTS; ++attempt) {
        failure = Attempt(Path.string());
        if (!failure) return;
        if (failure->ReadOnly && std::filesystem::is_regular_file(Path, ec)) {
            OpenReadOnly(Path.string() + " cannot be written (" + failure->Problem + ")");
            return;
        }
        if (failure->Damaged && ++damagedAttempts == 2) {
            StartAfresh(failure->Problem);
            return;
        }
        if (attempt < OPEN_ATTEMPTS) std::this_thread::sleep_for(OPEN_RETRY_PAUSE * attempt);
    }
    FallBackToMemory("could not read " + Path.string() + " (" + failure->Problem + ") in " +
                     std::to_string(OPEN_ATTEMPTS) + " tries; left the file as it is");
}

std::optional<OpenFailure> SettingsStore::Impl::Attempt(const std::string& file)
{
    try {
        TryOpen(file);
        return std::nullopt;
    } catch (const OpenFailure& failure) {
        // Closing would checkpoint and then delete the -wal file; it must go aside as it is.
        if (Db) sqlite3_db_config(Db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
        return failure;
    }
}

void SettingsStore::Impl::StartAfresh(const std::string& damage)
{
    const std::string damaged = "the store at " + Path.string() + " was damaged (" + damage + ")";
    std::string problem;
    const auto aside = MoveAside(Path, problem);
    if (!aside) {
        FallBackToMemory(damaged + " and could not be moved aside (" + problem + ")");
        return;
    }
    const std::string moved = damaged + "; moved it to " + aside->string();
    if (const auto failure = Attempt(Path.string())) {
        FallBackToMemory(moved + ", but a fresh store could not be started (" + failure->Problem + ")");
        return;
    }
    WriteLogLine("SettingsStore: " + moved + " and started a fresh store");
}

void SettingsStore::Impl::FallBackToMemory(const std::string& what)
{
    WriteLogLine("SettingsStore: " + what + "; settings are kept in memory for this run");
    // Every value lives in the overlay; the empty database only answers the reads.
    SavesNothing = true;
    (void)Attempt(":memory:");
}

void SettingsStore::Impl::OpenReadOnly(const std::string& why)
{
    SavesNothing = true;
    std::error_code ec;
    // A journal beside the file holds writes not yet in it, and only a plain reader reads it;
    // without one an immutable reader needs neither locks nor files of its own.
    const bool journal = std::filesystem::file_size(WithSuffix(Path, "-wal"), ec) > 0 && !ec;
    std::optional<OpenFailure> failure;
    for (int attempt = 1; attempt <= OPEN_ATTEMPTS; ++attempt) {
        try {
            TryOpenReadOnly(Path.string(), !journal);
            WriteLogLine("SettingsStore: " + why + "; its progress is read, but this run saves nothing");
            return;
        } catch (const OpenFailure& f) {
            failure = f;
            Close();
        }
        if (attempt < OPEN_ATTEMPTS) std::this_thread::sleep_for(OPEN_RETRY_PAUSE * attempt);
    }
    // Damaged or unreadable: in use elsewhere or not ours to change, so it stays as it is.
    FallBackToMemory(why + ", and it could not be read either (" + failure->Problem + "); left the file as it is");
}

void SettingsStore::Impl::TryOpenReadOnly(const std::string& file, bool immutable)
{
    sqlite3* raw = nullptr;
    const std::string name = immutable ? ImmutableUri(file) : file;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db.reset(raw);
    if (rc != SQLITE_OK) throw OpenFailure{Describe(raw, rc), IsDamageCode(rc)};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    QuickCheck();
    // A file without the table yet (made and left empty) reads as an empty store.
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v3(raw, SELECT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr) == SQLITE_OK)
        Select.reset(select);
}

void SettingsStore::Impl::TryOpen(const std::string& file)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db.reset(raw); // SQLite hands out a handle even when opening fails; it must be closed
    if (rc != SQLITE_OK) throw OpenFailure{Describe(raw, rc), IsDamageCode(rc), IsReadOnlyCode(rc)};
    // A file the system lets us only read opens read-only without a word; nothing has been
    // read yet, so no journal files are made beside it.
    if (sqlite3_db_readonly(raw, "main") == 1) throw OpenFailure{"the file is read-only", false, true};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    // WAL with full sync: a commit is on disk when it returns, and a torn write cannot
    // damage what was committed before it.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    QuickCheck();
    Exec(SCHEMA_SQL);
    Select = Prepare(SELECT_SQL);
    Upsert = Prepare(UPSERT_SQL);
    Delete = Prepare(DELETE_SQL);
    DeleteAll = Prepare(DELETE_ALL_SQL);
    Begin = Prepare(BEGIN_SQL);
    Commit = Prepare(COMMIT_SQL);
    Rollback = Prepare(ROLLBACK_SQL);
}

void SettingsStore::Impl::Close()
{
    Select.reset();
    Upsert.reset();
    Delete.reset();
    DeleteAll.reset();
    Begin.reset();
    Commit.reset();
    Rollback.reset();
    Db.reset();
}

void SettingsStore::Impl::Exec(const char* sql)
{
    const int rc = sqlite3_exec(Db.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw OpenFailure{Describe(Db.get(), rc), IsDamageCode(rc), IsReadOnlyCode(rc)};
}

void SettingsStore::Impl::QuickCheck()
{
    Statement check = Prepare("PRAGMA quick_check");
    const int rc = sqlite3_step(check.get());
    // A check that could not read the file says nothing about its state.
    if (rc != SQLITE_ROW) throw OpenFailure{Describe(Db.get(), rc), IsDamageCode(rc)};
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string verdict = first ? first : "";
    if (verdict == "ok") return;
    // The check reports pages it could not read inside its verdict; that is the disk, not
    // the file.
    throw OpenFailure{"quick_check: " + verdict.substr(0, MAX_VERDICT_LENGTH), !ReportsReadFailure(verdict)};
}

Statement SettingsStore::Impl::Prepare(const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(Db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    // The table exists by now, so a plain error means it has the wrong columns: that file
    // is not ours to use either.
    if (rc != SQLITE_OK) throw OpenFailure{Describe(Db.get(), rc), IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR};
    return statement;
}

std::optional<Cell> SettingsStore::Impl::Read(std::string_view key)
{
    if (const auto it = Pending.find(key); it != Pending.end()) {
        if (!it->second) return std::nullopt;
        return ToCell(*it->second);
    }
    if (WipePending || !Select) return std::nullopt;
    sqlite3_stmt* statement = Select.get();
    BindText(statement, 1, key);
    std::optional<Cell> result;
    // A read that fails gives the default; the game has nothing better to do with it.
    if (sqlite3_step(statement) == SQLITE_ROW) result = ReadRow(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (const auto* bad = result ? std::get_if<Unreadable>(&*result) : nullptr) TellUnreadable(key, *bad);
    return result;
}

void SettingsStore::Impl::TellUnreadable(std::string_view key, const Unreadable& value)
{
    if (!ToldUnreadable.emplace(key).second) return;
    WriteLogLine("SettingsStore: \"" + std::string(key) + "\" in " + Path.string() + " holds " + value.What +
                 "; it reads as absent");
}

void SettingsStore::Impl::Store(std::string_view key, const std::optional<Value>& value)
{
    Pending.insert_or_assign(std::string(key), value);
    std::string problem;
    // One value that cannot be written (too big for the space left) must not hold back the
    // others: this one alone may still fit. After a pending DeleteAll only all of it at once
    // keeps the order right.
    if (!Flush(problem) && !WipePending && Pending.size() > 1) FlushOnly(key);
    if (Pending.empty() && !WipePending) {
        Failing = false;
        return;
    }
    const auto it = Pending.find(key);
    const std::string& unsaved = it != Pending.end() ? it->first : Pending.begin()->first;
    const bool deleting = it != Pending.end() ? !it->second : !Pending.begin()->second;
    ReportFailure(std::string(deleting ? "could not delete \"" : "could not save \"") + unsaved + "\"", problem);
}

void SettingsStore::Impl::FlushOnly(std::string_view key)
{
    auto rest = std::move(Pending);
    Pending.clear();
    Pending.insert(rest.extract(rest.find(key)));
    std::string ignored;
    Flush(ignored);
    Pending.merge(rest);
}

void SettingsStore::Impl::WipeAll()
{
    Pending.clear();
    WipePending = true;
    std::string problem;
    if (Flush(problem)) {
        Failing = false;
        return;
    }
    ReportFailure("could not delete all settings", problem);
}

bool SettingsStore::Impl::Flush(std::string& problem)
{
    if (Pending.empty() && !WipePending) return true;
    if (SavesNothing) {
        problem = "this run saves nothing to the store";
        return false;
    }
    if (!Begin) {
        problem = "no database";
        return false;
    }
    if (Run(Begin.get(), problem) != SQLITE_DONE) return false;
    if (!WritePending(problem) || Run(Commit.get(), problem) != SQLITE_DONE) {
        std::string ignored;
        if (!sqlite3_get_autocommit(Db.get())) Run(Rollback.get(), ignored);
        return false;
    }
    Pending.clear();
    WipePending = false;
    return true;
}

bool SettingsStore::Impl::WritePending(std::string& problem)
{
    if (WipePending && Run(DeleteAll.get(), problem) != SQLITE_DONE) return false;
    for (const auto& [key, value] : Pending) {
        sqlite3_stmt* statement = value ? Upsert.get() : Delete.get();
        BindText(statement, 1, key);
        if (value) BindValue(statement, *value);
        if (Run(statement, problem) != SQLITE_DONE) return false;
    }
    return true;
}

std::vector<std::string> SettingsStore::Impl::AllKeys()
{
    std::set<std::string, std::less<>> keys;
    if (!WipePending && Db) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(Db.get(), KEYS_SQL, -1, &raw, nullptr) == SQLITE_OK) {
            const Statement statement(raw);
            while (sqlite3_step(raw) == SQLITE_ROW) {
                // A kind this build does not know reads as absent, so it is not listed either.
                if (!IsKnownKind(sqlite3_column_int(raw, 1))) continue;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
                const auto size = static_cast<size_t>(sqlite3_column_bytes(raw, 0));
                keys.emplace(text ? text : "", text ? size : 0);
            }
        }
    }
    for (const auto& [key, value] : Pending) {
        if (value) keys.insert(key);
        else keys.erase(key);
    }
    return {keys.begin(), keys.end()};
}

int SettingsStore::Impl::Run(sqlite3_stmt* statement, std::string& problem)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) problem = Describe(Db.get(), rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

void SettingsStore::Impl::ReportFailure(const std::string& what, const std::string& problem)
{
    // A store that saves nothing said so once, when it opened.
    if (Failing || SavesNothing) return;
    Failing = true;
    WriteLogLine("SettingsStore: " + what + " in " + Path.string() + " (" + problem +
                 "); keeping it in memory for this run");
}

SettingsStore::SettingsStore(std::filesystem::path path) : _impl(std::make_unique<Impl>())
{
    _impl->Path = std::move(path);
    _impl->Open();
}

SettingsStore::~SettingsStore()
{
    {
        // A last try for what earlier faults kept back; it was reported when it failed.
        const std::lock_guard lock(_impl->Mutex);
        std::string problem;
        _impl->Flush(problem);
        _impl->Close();
    }
    if (!_impl->LockKey.empty()) StoreLock::Release(_impl->LockKey);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    const std::lock_guard lock(_impl->Mutex);
    const auto value = _impl->Read(key);
    const auto* i = value ? std::get_if<int32_t>(&*value) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const std::lock_guard lock(_impl->Mutex);
    const auto value = _impl->Read(key);
    const auto* f = value ? std::get_if<float>(&*value) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::lock_guard lock(_impl->Mutex);
    const auto value = _impl->Read(key);
    const auto* s = value ? std::get_if<std::string>(&*value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value)
{
    const std::lock_guard lock(_impl->Mutex);
    _impl->Store(key, Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value)
{
    const std::lock_guard lock(_impl->Mutex);
    _impl->Store(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    const std::lock_guard lock(_impl->Mutex);
    _impl->Store(key, Value(std::string(value)));
}

bool SettingsStore::HasKey(std::string_view key) const
{
    const std::lock_guard lock(_impl->Mutex);
    return _impl->Read(key).has_value();
}

void SettingsStore::DeleteKey(std::string_view key)
{
    const std::lock_guard lock(_impl->Mutex);
    _impl->Store(key, std::nullopt);
}

void SettingsStore::DeleteAll()
{
    const std::lock_guard lock(_impl->Mutex);
    _impl->WipeAll();
}

std::optional<SettingsStore::Kind> SettingsStore::KindOf(std::string_view key) const
{
    const std::lock_guard lock(_impl->Mutex);
    const auto value = _impl->Read(key);
    if (!value) return std::nullopt;
    if (const auto* bad = std::get_if<Unreadable>(&*value)) {
        return bad->Kind == KIND_INT ? Kind::INT : bad->Kind == KIND_FLOAT ? Kind::FLOAT : Kind::STRING;
    }
    if (std::holds_alternative<int32_t>(*value)) return Kind::INT;
    if (std::holds_alternative<float>(*value)) return Kind::FLOAT;
    return Kind::STRING;
}

std::optional<std::string> SettingsStore::UnreadableValue(std::string_view key) const
{
    const std::lock_guard lock(_impl->Mutex);
    const auto value = _impl->Read(key);
    const auto* bad = value ? std::get_if<Unreadable>(&*value) : nullptr;
    if (!bad) return std::nullopt;
    return bad->What;
}

bool SettingsStore::KeepsProgress() const
{
    const std::lock_guard lock(_impl->Mutex);
    return !_impl->SavesNothing && _impl->Pending.empty() && !_impl->WipePending;
}

bool SettingsStore::HasUnsavedChanges() const
{
    const std::lock_guard lock(_impl->Mutex);
    return !_impl->Pending.empty() || _impl->WipePending;
}

bool SettingsStore::SaveNow()
{
    const std::lock_guard lock(_impl->Mutex);
    std::string problem;
    if (_impl->Flush(problem)) _impl->Failing = false;
    return _impl->Pending.empty() && !_impl->WipePending;
}

std::vector<std::string> SettingsStore::Keys() const
{
    const std::lock_guard lock(_impl->Mutex);
    return _impl->AllKeys();
}

const std::filesystem::path& SettingsStore::Path() const { return _impl->Path; }

} // namespace engine
