/*
 * Lets one holder at a time use a data folder, by means of an flock on a file inside it. Take
 * writes the process id into the file only once the lock is won, so a refused caller can read who
 * holds it. The lock lasts as long as the descriptor that the returned object closes.
 */
#include "engine/DataFolderLock.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string* holder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / FileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close may overwrite errno.
        const int err = errno;
        if (err == EWOULDBLOCK && holder) {
            char text[32] = {};
            // Reads at most 31 bytes, leaving a final zero; the trailing newline is trimmed below.
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            *holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
            while (!holder->empty() && (holder->back() == '\n' || holder->back() == ' '))
                holder->pop_back();
        }
        ::close(fd);
        if (err == EWOULDBLOCK) return std::nullopt;
        throw std::system_error(err, std::generic_category(), "cannot lock " + file.string());
    }
    // Ours now: whatever an earlier holder wrote is stale.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so a shorter id leaves no digits of a longer one behind.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        const int err = errno;
        ::close(fd);
        throw std::system_error(err, std::generic_category(), "cannot write " + file.string());
    }
    return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd); // closing lets go of the lock
}

} // namespace Engine
