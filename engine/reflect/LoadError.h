#pragma once

#include "engine/core/PrintableText.h"

#include <stdexcept>
#include <string>

namespace engine {

// A fault in an authored file: which file, where in it (a JSON pointer or a map object) and
// what is wrong. The parts are kept as given; the message (what()) is one printable line:
// whatever the file put into them is escaped and cut short (see PrintableText).
class LoadError : public std::runtime_error {
public:
    // The longest each part of the message may be, in bytes.
    static constexpr size_t MAX_FILE_BYTES = 200;
    // The place's cap.
    static constexpr size_t MAX_PLACE_BYTES = 240;
    // The problem's cap.
    static constexpr size_t MAX_PROBLEM_BYTES = 480;

    // `file` as the user would find it, `place` in it (empty: the whole file, shown as "/"), and
    // what is wrong. what() reads "file: place: problem".
    LoadError(std::string file, std::string place, std::string problem)
        : std::runtime_error(Compose(file, place, problem)), _file(std::move(file)), _place(std::move(place)),
          _problem(std::move(problem))
    {
    }

    // The parts as given, not escaped nor cut.
    const std::string& File() const { return _file; }
    // Where in the file, e.g. a JSON pointer; empty for the whole file.
    const std::string& Place() const { return _place; }
    // What is wrong, in words.
    const std::string& Problem() const { return _problem; }

private:
    static std::string Compose(const std::string& file, const std::string& place, const std::string& problem)
    {
        return PrintableText(file, MAX_FILE_BYTES) + ": " +
               (place.empty() ? std::string("/") : PrintableText(place, MAX_PLACE_BYTES)) + ": " +
               PrintableText(problem, MAX_PROBLEM_BYTES);
    }
    std::string _file, _place, _problem;
};

} // namespace engine
