#pragma once

#include <cstdint>

struct sqlite3_vfs;

namespace testing_support {

// A SQLite file system for tests that passes everything on to the default one, but can be
// told to fail reads of database files, or writes and syncs of any file, as a flaky card or
// a full disk would. While it exists it is the default file system of the process, so every
// SettingsStore opened meanwhile goes through it.
class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // The next `times` reads of a main database file at or past byte `fromOffset` fail with
    // an I/O error; -1: every one until Clear(). A short read instead gives zeros for the
    // bytes, which SQLite takes for what the file holds.
    void FailReads(int times, int64_t fromOffset = 0, bool shortRead = false);
    // The next `times` writes or syncs of any file fail with an I/O error; -1: until Clear().
    void FailWrites(int times);
    void Clear();
    int FailedReads() const { return _failedReads; }
    int FailedWrites() const { return _failedWrites; }

    bool TakeReadFault(int64_t offset);
    bool ShortReads() const { return _shortReads; }
    bool TakeWriteFault();
    sqlite3_vfs* Real() const { return _real; }

private:
    sqlite3_vfs* _real;
    sqlite3_vfs* _vfs;
    int _readFaults = 0;
    int64_t _readFrom = 0;
    bool _shortReads = false;
    int _writeFaults = 0;
    int _failedReads = 0;
    int _failedWrites = 0;
};

} // namespace testing_support
