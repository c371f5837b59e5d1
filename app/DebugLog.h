#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// The run's debug log (analytics notes, a damaged store moved aside, a picture that could not
// be drawn) in a file of the data directory; stderr is kept for what stops a run. While it
// lives it takes every engine::Log line.
//
// The file is emptied when the first line of the run comes, and only once this game holds the
// file's lock: a second game on the same data directory leaves the first one's log alone and
// writes "tidewell-2.log" (then -3, ... -9) instead. A line that cannot be written (a full
// disk, no file to be had) goes to stderr, and so does every line after it, after one line
// saying why.
class DebugLog {
public:
    // How many games on one data directory get a log file of their own.
    static constexpr int MAX_FILES = 9;

    explicit DebugLog(std::filesystem::path path);
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // The file the lines go to: empty before the first line and once they go to stderr.
    const std::filesystem::path& File() const { return _file; }

private:
    void Write(std::string_view line);
    // Opens and locks the first log file no other game holds; false (errno set) when there is
    // none.
    bool Open();
    // The n-th game's file: the path itself, then "<stem>-n<extension>".
    std::filesystem::path Candidate(int n) const;
    void FallBack(const std::string& why);

    std::filesystem::path _path;
    std::filesystem::path _file;
    int _fd = -1;
    bool _onStderr = false;
};

} // namespace app
