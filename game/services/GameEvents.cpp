/*
 * Turns events into JSON lines in one file at a time and passes them to listeners. Emit calls the
 * listeners first, then, with a file open, builds the whole line in a shared buffer and writes it
 * with one call. A short write only sets _failed; Close reports it together with flush and close
 * errors, and resets the state for the next Open.
 */
#include "game/services/GameEvents.h"

#include "engine/core/Time.h"
#include "game/util/TextFormat.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace game {

namespace {

// Reused for every line, so a run that emits allocates only while its lines grow.
std::string& LineBuffer()
{
    static std::string line;
    return line;
}

void AppendValue(std::string& line, const GameEvents::Field& field)
{
    std::visit(
        [&line](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>) {
                line += std::to_string(v);
            } else if constexpr (std::is_same_v<T, float>) {
                // JSON has no NaN or infinity.
                if (std::isfinite(v)) TextFormat::AppendFloat(line, v);
                else line += "null";
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                TextFormat::AppendQuoted(line, v);
            } else {
                // What remains is the grid cell: x 3 and y 4 give [3,4].
                line += '[';
                line += std::to_string(v.x);
                line += ',';
                line += std::to_string(v.y);
                line += ']';
            }
        },
        field.Value);
}

} // namespace

void GameEvents::Open(const std::filesystem::path& file)
{
    Close();
    std::FILE* opened = std::fopen(file.c_str(), "w");
    // Close has already run, so a throw here leaves _file null and Emit serves listeners only.
    if (!opened) throw std::runtime_error("cannot write the events file " + file.string() + ": " + std::strerror(errno));
    // Line by line, so what a run wrote is in the file even when the run ends by a crash.
    std::setvbuf(opened, nullptr, _IOLBF, BUFSIZ);
    _file = opened;
    _failed = false;
}

bool GameEvents::Close()
{
    if (!_file) return true;
    const bool written = !_failed && std::fflush(_file) == 0 && !std::ferror(_file);
    // A statement of its own, so the handle is released even when the flush or an earlier write
    // failed.
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    _failed = false;
    return written && closed;
}

void GameEvents::Emit(std::string_view event, std::initializer_list<Field> fields)
{
    // Runs before the shared buffer is touched, so a listener that emits an event itself gets its
    // complete line written ahead of this one.
    if (!OnEvent.Empty()) OnEvent.Invoke(event, std::span<const Field>(fields.begin(), fields.size()));
    if (!_file) return;
    std::string& line = LineBuffer();
    line = "{\"frame\":";
    line += std::to_string(engine::Time::FrameCount());
    line += ",\"event\":";
    TextFormat::AppendQuoted(line, event);
    for (const Field& field : fields) {
        line += ',';
        TextFormat::AppendQuoted(line, field.Name);
        line += ':';
        AppendValue(line, field);
    }
    line += "}\n";
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size()) _failed = true;
}

} // namespace game
