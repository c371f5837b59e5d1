/*
 * Float and Quoted wrap the two appending methods, which add to the caller's string and leave its
 * earlier content alone.
 */
#include "game/util/TextFormat.h"

#include <charconv>
#include <cmath>

namespace game {

void TextFormat::AppendFloat(std::string& out, float value)
{
    // Handled before to_chars, whose text for a NaN may differ between standard libraries.
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0.0f ? "-inf" : "inf";
        return;
    }
    // Ample for the shortest form of a float: -1.1754944e-38 takes 14 characters. to_chars writes
    // no terminator, so result.ptr marks the end.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    out.append(text, result.ptr);
}

std::string TextFormat::Float(float value)
{
    std::string out;
    AppendFloat(out, value);
    return out;
}

void TextFormat::AppendQuoted(std::string& out, std::string_view text)
{
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for
            // control characters without the cast.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += HEX[(c >> 4) & 0xf];
                out += HEX[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string TextFormat::Quoted(std::string_view text)
{
    std::string out;
    AppendQuoted(out, text);
    return out;
}

} // namespace game
