#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in an authored file: which file, where in it (a JSON pointer or a map object) and
// what is wrong.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string place, std::string problem)
        : std::runtime_error(Compose(file, place, problem)), _file(std::move(file)), _place(std::move(place)),
          _problem(std::move(problem))
    {
    }

    const std::string& File() const { return _file; }
    const std::string& Place() const { return _place; }
    const std::string& Problem() const { return _problem; }

private:
    static std::string Compose(const std::string& file, const std::string& place, const std::string& problem)
    {
        return file + ": " + (place.empty() ? std::string("/") : place) + ": " + problem;
    }
    std::string _file, _place, _problem;
};

} // namespace engine
