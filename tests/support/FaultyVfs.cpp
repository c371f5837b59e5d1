/*
 * Puts a layer between SQLite and its default file system that can make a set number of reads,
 * writes and syncs fail. Once constructed it is SQLite's default, so databases opened without
 * naming a file system pass through Open, which wraps the real file in a FaultyFile. File calls
 * then go to the real file, except that Read, Write and Sync first ask the owning FaultyVfs
 * whether to fail. The counters live in that owner and are shared by all its files.
 */
#include "tests/support/FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

// Our file: SQLite's handle first, then the real file's handle right behind it.
struct FaultyFile {
    // Must stay the first member: SQLite holds a pointer to this handle, and Of casts it back to
    // the whole struct.
    sqlite3_file Base;
    sqlite3_file* Real;
    FaultyVfs* Owner;
    // Limits read faults to the main database file; reads of journals and other files pass
    // through.
    bool MainDb;
};

FaultyFile& Of(sqlite3_file* f) { return *reinterpret_cast<FaultyFile*>(f); }
sqlite3_file* RealOf(sqlite3_file* f) { return Of(f).Real; }
const sqlite3_io_methods& M(sqlite3_file* f) { return *RealOf(f)->pMethods; }

int Close(sqlite3_file* f) { return M(f).xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    FaultyFile& file = Of(f);
    // The order of the test matters: for other files TakeReadFault isn't called, so their reads
    // don't use up a fault.
    if (file.MainDb && file.Owner->TakeReadFault(offset)) {
        if (!file.Owner->ShortReads()) return SQLITE_IOERR_READ;
        // SQLite expects the part of the buffer that a short read didn't fill to be zeroed. Here
        // that is the whole buffer, as if the file ended at this offset.
        std::memset(buffer, 0, static_cast<size_t>(amount));
        return SQLITE_IOERR_SHORT_READ;
    }
    return M(f).xRead(file.Real, buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Unlike reads, writes fail on whichever file comes first, journals included. Sync draws on
    // the same counter, so FailWrites(1) hits the next write or sync, not one of both.
    if (Of(f).Owner->TakeWriteFault()) return SQLITE_IOERR_WRITE;
    return M(f).xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return M(f).xTruncate(RealOf(f), size); }
int Sync(sqlite3_file* f, int flags)
{
    if (Of(f).Owner->TakeWriteFault()) return SQLITE_IOERR_FSYNC;
    return M(f).xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f).xFileSize(RealOf(f), size); }
int Lock(sqlite3_file* f, int level) { return M(f).xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return M(f).xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return M(f).xCheckReservedLock(RealOf(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return M(f).xFileControl(RealOf(f), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f).xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return M(f).xDeviceCharacteristics(RealOf(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return M(f).xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return M(f).xShmLock(RealOf(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { M(f).xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f).xShmUnmap(RealOf(f), deleteFlag); }
// Memory-mapped reads would go round Read; declining them makes SQLite read instead.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return M(f).xUnfetch(RealOf(f), offset, p); }

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared-memory and Fetch entries are present.
const sqlite3_io_methods METHODS = {
    3,       Close,  Read,    Write,     Truncate,   Sync,     FileSize, Lock,  Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

FaultyVfs& OwnerOf(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }
// Forwarded calls hand over the real file system as their first argument, not ours, because its
// functions expect their own structure and pAppData.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return OwnerOf(vfs).Real(); }

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    FaultyFile& file = Of(f);
    // SQLite allocates szOsFile bytes for a file, and the constructor adds the real handle's size
    // to ours, so the space right behind this struct belongs to the real file.
    file.Real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.Owner = &OwnerOf(vfs);
    file.MainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, file.Real, flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set. Copying the real file's
    // choice means Close runs just when the real file has methods to close it with.
    f->pMethods = file.Real->pMethods ? &METHODS : nullptr;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int sync) { return RealVfs(vfs)->xDelete(RealVfs(vfs), name, sync); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { RealVfs(vfs)->xDlError(RealVfs(vfs), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { RealVfs(vfs)->xDlClose(RealVfs(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int micros) { return RealVfs(vfs)->xSleep(RealVfs(vfs), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) { return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

} // namespace

// The default is looked up before ours is registered; afterwards the same lookup would return this
// layer and calls would forward to themselves.
FaultyVfs::FaultyVfs() : _real(sqlite3_vfs_find(nullptr)), _vfs(new sqlite3_vfs{})
{
    if (!_real) throw std::runtime_error("no default SQLite file system");
    sqlite3_vfs& v = *_vfs;
    // Version 2 includes xCurrentTimeInt64 but not the system-call entries that version 3 adds.
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(FaultyFile)) + _real->szOsFile;
    v.mxPathname = _real->mxPathname;
    v.zName = "tidewell-faulty";
    v.pAppData = this;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    if (sqlite3_vfs_register(_vfs, 1) != SQLITE_OK) throw std::runtime_error("cannot register the faulty file system");
}

// Connections opened through this object must be closed first, since their files still point to
// it. The structure is deleted last, once SQLite no longer lists it and the real file system is
// the default again.
FaultyVfs::~FaultyVfs()
{
    sqlite3_vfs_unregister(_vfs);
    sqlite3_vfs_register(_real, 1);
    delete _vfs;
}

// A negative count makes matching reads fail until Clear or another call replaces it. The new
// settings replace the earlier ones; counts aren't added up.
void FaultyVfs::FailReads(int times, int64_t fromOffset, bool shortRead)
{
    _readFaults = times;
    _readFrom = fromOffset;
    _shortReads = shortRead;
}

void FaultyVfs::FailWrites(int times) { _writeFaults = times; }

// Stops further faults but keeps the totals of failed reads and writes.
void FaultyVfs::Clear()
{
    _readFaults = 0;
    _writeFaults = 0;
}

bool FaultyVfs::TakeReadFault(int64_t offset)
{
    // The start of the read is what counts. After FailReads with 2 times from offset 4096, a read
    // at 0 passes without using a fault, reads at 4096 and 8192 fail, and the next one passes.
    if (_readFaults == 0 || offset < _readFrom) return false;
    if (_readFaults > 0) --_readFaults;
    ++_failedReads;
    return true;
}

bool FaultyVfs::TakeWriteFault()
{
    if (_writeFaults == 0) return false;
    // Negative counts aren't reduced, so they don't run out.
    if (_writeFaults > 0) --_writeFaults;
    ++_failedWrites;
    return true;
}

} // namespace testing_support
