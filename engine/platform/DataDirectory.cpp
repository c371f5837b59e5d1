/*
 * Picks the folder for the game's data and creates it if needed. A path given by the caller wins
 * over the environment, and failure of any kind ends in std::runtime_error, so a returned path was
 * a directory when checked.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr const char* GAME_FOLDER = "tidewell";

std::optional<std::filesystem::path> Environment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path DefaultLocation()
{
    // A relative XDG_DATA_HOME is ignored and HOME is tried next, which keeps the result from
    // depending on the working directory.
    if (const auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / GAME_FOLDER;
    if (const auto home = Environment("HOME")) return *home / ".local" / "share" / GAME_FOLDER;
    throw std::runtime_error("cannot find a data directory: neither XDG_DATA_HOME nor HOME is set; "
                             "pass --data-dir");
}

} // namespace

std::filesystem::path DataDirectory::Resolve(const std::optional<std::filesystem::path>& overridePath)
{
    if (overridePath && overridePath->empty()) throw std::runtime_error("the data directory given is empty");
    const std::filesystem::path path = overridePath ? *overridePath : DefaultLocation();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories does not complain when a plain file already has the name.
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) throw std::runtime_error("cannot create the data directory " + path.string() + ": " + ec.message());
    return path;
}

} // namespace engine
