#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's persistent key-value store: player progress and options. It is an SQLite file
// in WAL mode with full sync, so every Set/Delete is on disk when the call returns and
// survives a crash or a power cut.
//
// A key holds one value of one kind (int, float or string); setting it with another kind
// replaces the old value. Reading a key with a getter of another kind gives the default,
// as if the key were absent (an int read with GetFloat is the default, not a conversion);
// HasKey is still true for it. A value its kind cannot hold (an int beyond int32, a double
// beyond float, text where a number belongs: a file edited by hand) reads the same way, as
// absent to every getter; the first read of such a key writes one log line about it, and
// UnreadableValue tells what is there.
//
// The store never throws into the game, and it tells a fault of the disk from damage to
// the file:
// - A damaged file found on opening (SQLite finds it is no database, or its own check
//   fails, twice in a row) is moved aside (to "<name>.corrupt-<n>", with its -wal/-shm
//   files) and a fresh store starts in its place, with one log line about it.
// - A file that cannot be read on opening (an I/O error) is tried three times over about
//   150 ms; if it still cannot be read it is left exactly as it is, and this run keeps its
//   settings in memory, with one log line saying so.
// - A write that fails later (disk full, I/O error) is logged once and kept in memory, so the
//   rest of this run reads it back, and it is written again with the next write that
//   succeeds (each write carries everything still pending, in one transaction) or when the
//   store closes. A value that can never fit does not hold back the writes after it.
// - A store that cannot be written at all (read-only, another game has it, or in memory
//   because the file could not be had) keeps this run's values in memory and writes nothing.
//   KeepsProgress tells the game when what it stores is not reaching the file.
//
// Every call may come from any thread; calls are serialised. Not copyable or movable: the
// runtime owns the game's store and hands out references to it.
class SettingsStore {
public:
    // The kind of value a key holds.
    enum class Kind { INT, FLOAT, STRING };

    // Opens (creating if needed) the SQLite file at `path`; parent directories are created.
    explicit SettingsStore(std::filesystem::path path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value stored under `key`, or `defaultValue` when it is absent, of another kind or
    // unreadable. Values set in this run are read back even when the file could not take them.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // The same for a float.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // The same for text.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Stores `value` under `key`, replacing a value of any kind; on disk when the call returns
    // unless the file cannot be written (see above).
    void SetInt(std::string_view key, int32_t value);
    // The same for a float.
    void SetFloat(std::string_view key, float value);
    // The same for text.
    void SetString(std::string_view key, std::string_view value);
    // Whether the key holds a value of any kind, readable or not.
    bool HasKey(std::string_view key) const;
    // Removes the key; an absent key is fine.
    void DeleteKey(std::string_view key);
    // Removes every key (a new game).
    void DeleteAll();
    // The kind stored under `key`; nothing when the key is absent.
    std::optional<Kind> KindOf(std::string_view key) const;
    // Every key present, in byte order (for tools that show the whole store).
    std::vector<std::string> Keys() const;
    // What is stored under `key` when its kind cannot hold it (its getter gives the default),
    // in words such as "4294967296, beyond the int32 range"; nothing for a readable or absent key.
    std::optional<std::string> UnreadableValue(std::string_view key) const;
    // Whether everything stored so far is in the file: false for a store this run cannot
    // write (see above) and while failed writes wait in memory for the next one.
    bool KeepsProgress() const;
    // Whether something stored in this run lives only in memory, not in the file.
    bool HasUnsavedChanges() const;
    // Tries once more to write what earlier faults kept back (at the end of a run, before it
    // is told how much was saved); returns whether everything stored is now in the file.
    bool SaveNow();
    // The file as given when the store was opened.
    const std::filesystem::path& Path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
