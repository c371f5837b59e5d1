#include "app/DebugLog.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

namespace {

// Writes all of `text`; false (errno set) when the system refuses some of it.
bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void ToStderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

} // namespace

DebugLog::DebugLog(std::filesystem::path path) : _path(std::move(path))
{
    engine::Log::SetSink([this](std::string_view line) { Write(line); });
}

DebugLog::~DebugLog()
{
    engine::Log::SetSink({});
    if (_fd >= 0) ::close(_fd); // closing drops the lock
}

void DebugLog::Write(std::string_view line)
{
    if (!_onStderr && _fd < 0 && !Open()) {
        FallBack(errno == EWOULDBLOCK ? std::to_string(MAX_FILES) + " other games hold the log files beside " + _path.string()
                                      : _path.string() + " cannot be opened (" + std::strerror(errno) + ")");
    }
    if (_onStderr) {
        ToStderr(line);
        return;
    }
    std::string text(line);
    text += '\n';
    if (WriteAll(_fd, text)) return;
    FallBack(_file.string() + " cannot be written (" + std::strerror(errno) + ")");
    ToStderr(line);
}

bool DebugLog::Open()
{
    for (int n = 1; n <= MAX_FILES; ++n) {
        const std::filesystem::path file = Candidate(n);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        // Another game writes this one. (A file system without locks has none to take.)
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            errno = EWOULDBLOCK;
            continue;
        }
        // Emptied only now that it is ours. A device (a log sent to /dev/null) has nothing to empty.
        (void)::ftruncate(fd, 0);
        _fd = fd;
        _file = file;
        return true;
    }
    return false;
}

std::filesystem::path DebugLog::Candidate(int n) const
{
    if (n == 1) return _path;
    std::filesystem::path file = _path.parent_path() / _path.stem();
    file += "-";
    file += std::to_string(n);
    file += _path.extension();
    return file;
}

void DebugLog::FallBack(const std::string& why)
{
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _file.clear();
    _onStderr = true;
    std::fprintf(stderr, "tidewell: the debug log goes to stderr: %s\n", why.c_str());
}

} // namespace app
