/*
 * Executes SQL on a store file over a connection that lives only for the one call, and reports
 * failure to open or run as an exception.
 */
#include "tests/support/RawStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testing_support {

void EditStoreFile(const std::filesystem::path& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite usually gives a handle even when opening fails, so it must be closed here too;
        // closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.string() + ": " + message);
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text, as the exception below still needs it.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + message);
}

} // namespace testing_support
