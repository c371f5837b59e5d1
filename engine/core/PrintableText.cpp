#include "engine/core/PrintableText.h"

#include <cstdint>

namespace engine {

namespace {

constexpr std::string_view ELLIPSIS = " ... ";
constexpr char HEX[] = "0123456789abcdef";

void AppendEscape(std::string& out, const char* prefix, uint32_t value)
{
    out += prefix;
    out += HEX[(value >> 4) & 0xF];
    out += HEX[value & 0xF];
}

// The length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one.
size_t SequenceLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
    else return 0;
    if (i + length > text.size()) return 0;
    uint32_t code = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Where to cut `text` at or before `at` without splitting a UTF-8 sequence.
size_t CharacterStart(const std::string& text, size_t at)
{
    while (at > 0 && at < text.size() && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Escapes all of `text`.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        const size_t length = c < 0x80 ? 1 : SequenceLength(text, i);
        if (c < 0x20 || c == 0x7F || length == 0) {
            AppendEscape(out, "\\x", c);
            ++i;
        } else if (length == 2 && c == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0) {
            AppendEscape(out, "\\u00", static_cast<uint8_t>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace

std::string PrintableText(std::string_view text, size_t maxBytes)
{
    // A huge text is escaped only where the cut below keeps it; escaping never shortens, so
    // the pieces are long enough, and their broken edges fall in the part that is cut out.
    const size_t piece = 2 * maxBytes + 8;
    std::string out = text.size() > 2 * piece ? Escaped(text.substr(0, piece)) + std::string(ELLIPSIS) +
                                                    Escaped(text.substr(text.size() - piece))
                                              : Escaped(text);
    if (out.size() <= maxBytes) return out;
    if (maxBytes <= ELLIPSIS.size() + 2) return out.substr(0, CharacterStart(out, maxBytes));
    const size_t tailBytes = (maxBytes - ELLIPSIS.size()) / 3;
    const size_t headEnd = CharacterStart(out, maxBytes - ELLIPSIS.size() - tailBytes);
    size_t tailStart = out.size() - tailBytes;
    while (tailStart < out.size() && (static_cast<uint8_t>(out[tailStart]) & 0xC0) == 0x80) ++tailStart;
    return out.substr(0, headEnd) + std::string(ELLIPSIS) + out.substr(tailStart);
}

} // namespace engine
