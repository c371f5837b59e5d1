/*
 * Splits text with colour tags into runs of one colour each. ParseColorMarkup scans once, keeping
 * the enclosing colours on a stack so that a closing tag returns to the one outside it.
 * StripMarkup joins the same runs, so both agree on what counts as a tag.
 */
#include "engine/ui/TextAlign.h"

#include <cstdlib>

namespace engine {

namespace {

// Accepts an exact lowercase name or a hex form, either one optionally in double quotes, and
// writes the colour to `run` only on success.
bool ParseColor(std::string_view value, TextRun& run)
{
    struct Named {
        const char* Name;
        float R, G, B;
    };
    static const Named names[] = {{"red", 1, 0, 0},   {"green", 0, 0.5f, 0}, {"blue", 0, 0, 1},   {"white", 1, 1, 1},
                                  {"black", 0, 0, 0}, {"yellow", 1, 0.92f, 0.016f}, {"orange", 1, 0.65f, 0},
                                  {"grey", 0.5f, 0.5f, 0.5f}, {"lime", 0, 1, 0}, {"cyan", 0, 1, 1}};
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
        value = value.substr(1, value.size() - 2);
    for (const Named& n : names) {
        if (value == n.Name) {
            run.R = n.R, run.G = n.G, run.B = n.B, run.A = 1;
            return true;
        }
    }
    // Checking the length first keeps the indexing below within the text.
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    const auto hex = [&](size_t at) {
        const std::string part(value.substr(at, 2));
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 16);
        // A pair not read to its end gives -1, which refuses the whole colour; "#FF8000" gives 1,
        // 0.502 and 0.
        return end == part.c_str() + 2 ? static_cast<float>(v) / 255.0f : -1.0f;
    };
    const float r = hex(1), g = hex(3), b = hex(5), a = value.size() == 9 ? hex(7) : 1.0f;
    if (r < 0 || g < 0 || b < 0 || a < 0) return false;
    run.R = r, run.G = g, run.B = b, run.A = a;
    return true;
}

} // namespace

// "a<color=red>b</color>c" gives three runs: "a" without a colour, "b" in red and "c" without a
// colour.
std::vector<TextRun> ParseColorMarkup(std::string_view text)
{
    std::vector<TextRun> runs;
    std::vector<TextRun> stack; // open colours
    TextRun current;
    const auto flush = [&]() {
        if (!current.Text.empty()) runs.push_back(current);
        current.Text.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            const size_t close = text.find('>', i);
            TextRun next;
            next.HasColor = true;
            // A tag with no end or an unknown colour falls through and stays in the text as
            // written, as does a closing tag with nothing open.
            if (close != std::string_view::npos && ParseColor(text.substr(i + 7, close - i - 7), next)) {
                // Flushing first ends the outer run, so the colour goes on the stack without text.
                flush();
                stack.push_back(current);
                current = next;
                i = close + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && !stack.empty()) {
            flush();
            current = stack.back();
            current.Text.clear();
            stack.pop_back();
            i += 8;
            continue;
        }
        current.Text += text[i++];
    }
    // Emits the tail; a tag left open colours everything up to here.
    flush();
    return runs;
}

std::string StripMarkup(std::string_view text)
{
    std::string out;
    for (const TextRun& run : ParseColorMarkup(text)) out += run.Text;
    return out;
}

} // namespace engine
