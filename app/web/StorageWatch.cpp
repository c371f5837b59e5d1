/*
 * Detects a change by comparing the file's size and modification time with the last stamp seen,
 * first taken at construction.
 */
#include "app/web/StorageWatch.h"

#include <emscripten/emscripten.h>

#include <sys/stat.h>

namespace app::web {

StorageWatch::StorageWatch(std::filesystem::path file) : _file(std::move(file)), _persisted(Read()) {}

StorageWatch::Stamp StorageWatch::Read() const
{
    struct stat st {};
    // A missing file yields the stamp -1, -1, so its later creation or its removal counts as a
    // change.
    if (::stat(_file.c_str(), &st) != 0) return {};
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}

void StorageWatch::AfterFrame()
{
    const Stamp now = Read();
    if (now == _persisted) return;
    _persisted = now;
    EM_ASM({ if (Module.tidewellPersist) Module.tidewellPersist(); });
}

} // namespace app::web
