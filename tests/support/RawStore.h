#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Runs `sql` on the store file at `path` with SQLite itself, as a hand edit or another
// program would: for rows the game's own store never writes. Throws std::runtime_error,
// with SQLite's message, when a statement fails.
void EditStoreFile(const std::filesystem::path& path, const std::string& sql);

} // namespace testing_support
