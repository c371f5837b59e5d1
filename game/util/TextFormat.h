#pragma once

#include <string>
#include <string_view>

namespace game {

// Plain-text forms of values that must read the same on every run and every machine:
// tools' output and the events file.
class TextFormat {
public:
    // The shortest decimal that reads back as the same float ("0.1", "12.5", "1e-07"), with
    // "nan", "inf" and "-inf" for the values that have none. Independent of the locale.
    static void AppendFloat(std::string& out, float value);
    static std::string Float(float value);
    // `text` as a JSON string: in double quotes, with quotes, backslashes and control
    // characters escaped. Other bytes are copied as they are.
    static void AppendQuoted(std::string& out, std::string_view text);
    static std::string Quoted(std::string_view text);
};

} // namespace game
