/*
 * Maps each marker class name to its one builder; static registrations fill the table at program
 * start, and lookups by class read it.
 */
#include "game/loader/MarkerRegistry.h"

#include <stdexcept>

namespace game {

MarkerRegistry& MarkerRegistry::Instance()
{
    // Built on first use, so registrations from any file's static initialisation find it.
    static MarkerRegistry registry;
    return registry;
}

void MarkerRegistry::Register(const std::string& markerClass, Builder builder)
{
    if (markerClass.empty() || !builder) throw std::logic_error("a marker needs a class name and a builder");
    // Thrown from a static Registration, this cannot be caught, so a duplicate class ends the
    // program at startup.
    if (!_builders.emplace(markerClass, std::move(builder)).second)
        throw std::logic_error("marker class \"" + markerClass + "\" is registered twice");
}

const MarkerRegistry::Builder* MarkerRegistry::Find(std::string_view markerClass) const
{
    const auto it = _builders.find(markerClass);
    // Map nodes never move, so the pointer survives later registrations.
    return it == _builders.end() ? nullptr : &it->second;
}

std::string MarkerRegistry::ClassList() const
{
    std::string list;
    // Names after the first get a leading comma: "end", "pot".
    for (const auto& [name, builder] : _builders) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return list;
}

} // namespace game
