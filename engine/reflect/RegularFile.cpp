/*
 * Opens the path once, asks fstat what the descriptor refers to, then reads from that same
 * descriptor, so the file that was checked is the file that is read even if the path is replaced
 * meanwhile. Each refusal throws a LoadError carrying the caller's names for the file and place. A
 * normal return therefore holds between one and maxBytes bytes.
 */
#include "engine/reflect/RegularFile.h"

#include "engine/reflect/LoadError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// What a path that is not a regular file is, for a message.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Only whole multiples of 1 MiB are shortened: 2097152 gives "2 MiB", while 1572864 stays "1572864
// bytes", so the stated cap is exact.
std::string Size(uintmax_t bytes)
{
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor whichever way Read leaves.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor()
    {
        if (_fd >= 0) ::close(_fd);
    }
    // A copy would close the same descriptor number twice, and by then the number could belong to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

} // namespace

std::string RegularFile::Read(const std::filesystem::path& path, uintmax_t maxBytes, const std::string& shownName,
                              const std::string& place, const std::string& what)
{
    // Never returns; the string return type only lets callers write `return fail(...)`.
    const auto fail = [&](const std::string& problem) -> std::string { throw LoadError(shownName, place, problem); };
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        // ENOTDIR means a parent in the path is not a directory, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return fail("no such " + what);
        return fail("cannot read the " + what + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return fail("cannot read the " + what + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail(std::string("is ") + KindOf(info.st_mode) + ", not a regular file");

    // One byte past the cap tells a file over it; nothing further is read.
    std::string text;
    std::vector<char> chunk(64 * 1024);
    while (text.size() <= maxBytes) {
        // With a cap of 100000, the first read asks for 65536 bytes and, if that is filled, the
        // next for 34465, stopping at 100001.
        const uintmax_t wanted = std::min<uintmax_t>(chunk.size(), maxBytes + 1 - text.size());
        const ssize_t got = ::read(fd.Get(), chunk.data(), static_cast<size_t>(wanted));
        // A signal interrupted the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("cannot read the " + what + ": " + std::strerror(errno));
        if (got == 0) break;
        text.append(chunk.data(), static_cast<size_t>(got));
    }
    if (text.size() > maxBytes) return fail("the " + what + " is larger than " + Size(maxBytes));
    if (text.empty()) return fail("the " + what + " is empty");
    return text;
}

} // namespace engine
