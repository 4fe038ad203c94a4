/*
 * Finds out whether a folder can hold saves by creating it if needed and writing, flushing and
 * removing a small file there. The first step that fails decides the answer, and Why turns its
 * error number into the end of a sentence for the player.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Platform {

namespace {

std::string Why(int error) {
    switch (error) {
    case EROFS:
        return "is on a disk that is read-only";
    case EACCES:
    case EPERM:
        return "does not let this user save files";
    case ENOSPC:
    case EDQUOT:
        return "is on a disk that is full";
    case ENOTDIR:
    case EEXIST:
        return "is not a folder";
    default:
        // Other errors keep the system's own text in brackets.
        return "cannot be written (" + std::generic_category().message(error) + ")";
    }
}

} // namespace

std::string DataFolder::Problem(const std::filesystem::path& folder) {
    const std::string head = "the data folder " + folder.string() + " ";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is not an error here.
    if (ec) return head + Why(ec.value());
    // A real write, as a save does: permissions alone do not tell (a read-only mount, a full disk).
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return head + Why(errno);
    // The flush makes the disk accept the data now, since some errors show up only then.
    const bool written = ::write(fd, "ok\n", 3) == 3 && ::fsync(fd) == 0;
    // Saved at once, because close and remove may overwrite errno.
    const int error = errno;
    ::close(fd);
    std::filesystem::remove(probe, ec);
    if (!written) return head + Why(error);
    return {};
}

} // namespace Platform
