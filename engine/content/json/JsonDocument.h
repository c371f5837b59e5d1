#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What every JSON file the engine reads is held to. Parsing and freeing a document never
// recurse, but copying, comparing and printing a value do, so a document nested deeper than
// this is refused as soon as it is read.
inline constexpr size_t MAX_JSON_DEPTH = 256;

// Parses a whole JSON document. A LoadError naming `file` and `place` (and, for nesting, the
// JSON pointer of the first value too deep) when the text is not JSON or nests deeper than
// MAX_JSON_DEPTH arrays and objects.
nlohmann::json ParseJsonDocument(std::string_view text, const std::string& file, const std::string& place = {});

// A value as an error message shows it: numbers, true, false and null as written, strings
// quoted and cut short, arrays and objects by their kind and size.
std::string DescribeJson(const nlohmann::json& value);

} // namespace engine
