// std::to_chars(first, last, value) for float and double as the standard says: the
// shortest digits that read back as the same value, in fixed or scientific notation,
// whichever is shorter (fixed on a tie).
#include <charconv>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// Tells whether the text parses back to exactly this value, which is what lets ShortestDigits stop
// early.
template <class T>
bool ReadsBack(const char* text, T value)
{
    // A float must be parsed as a float: strtod would turn "0.1" into a double that differs from
    // 0.1f once widened.
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr) == value;
    else return std::strtod(text, nullptr) == value;
}

// The shortest significant digits of a finite, positive value, and its decimal exponent.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent)
{
    char text[64];
    // 9 significant digits for float and 17 for double are enough to identify any finite value, so
    // the last pass of the loop reads back even if no shorter one did.
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 1; precision <= maxDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        if (ReadsBack(text, value)) break;
    }
    const char* e = std::strchr(text, 'e');
    // The text after the 'e' carries its sign, so "1e-05" gives -5.
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* c = text; c < e; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Places the decimal point by exponent: digits "15" become 0.015 for -2, 1.5 for 0 and 1500 for 3.
std::string Fixed(const std::string& d, int exponent)
{
    const int size = static_cast<int>(d.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;
    if (size <= exponent + 1) return d + std::string(static_cast<size_t>(exponent + 1 - size), '0');
    return d.substr(0, static_cast<size_t>(exponent + 1)) + "." + d.substr(static_cast<size_t>(exponent + 1));
}

std::string Scientific(const std::string& d, int exponent)
{
    std::string text = d.substr(0, 1);
    if (d.size() > 1) text += "." + d.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

template <class T>
std::to_chars_result Write(char* first, char* last, T value)
{
    std::string text;
    // The sign bit, unlike a comparison with zero, also keeps the minus of -0.0.
    if (std::signbit(value)) text = "-";
    const T magnitude = std::fabs(value);
    if (std::isnan(value)) text += "nan";
    else if (std::isinf(value)) text += "inf";
    else if (magnitude == 0) text += "0";
    else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(magnitude, digits, exponent);
        const std::string fixed = Fixed(digits, exponent);
        const std::string scientific = Scientific(digits, exponent);
        // 10000 ties with 1e+04 at five characters and stays fixed, while 100000 loses to 1e+05.
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    // The length is checked before copying, so a short buffer is left untouched. No terminating
    // null is written on success.
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace

namespace std {
to_chars_result to_chars(char* first, char* last, double value) { return Write(first, last, value); }
to_chars_result to_chars(char* first, char* last, float value) { return Write(first, last, value); }
} // namespace std
