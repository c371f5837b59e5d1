#pragma once

#include <filesystem>
#include <optional>

namespace app::web {

// Hands the progress store to the browser's persistent storage after every frame that
// changed it. The store writes its SQLite file synchronously into memory; the page then
// copies the data folder to IndexedDB (Module.tidewellPersist), which commits within a
// fraction of a second. A file that was never loaded from the browser's storage (storage
// denied) is never written back, so good data is not replaced by a fresh store.
class StorageWatch {
public:
    explicit StorageWatch(std::filesystem::path file);

    // After a frame: asks the page to persist when the file changed.
    void AfterFrame();

private:
    struct Stamp {
        long long Size = -1;
        long long ModifiedMs = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp Read() const;

    std::filesystem::path _file;
    Stamp _persisted;
};

} // namespace app::web
