/*
 * Reads whole files, replaces them through a synced temporary, and renames unusable ones out of
 * the way. A replacement must write, sync and close the temporary before the rename, or a crash
 * could leave the new name on incomplete data. Failed writes throw with the errno, while reading
 * and moving aside answer with an empty optional.
 */
#include "engine/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Clock.h"

namespace Engine::FileIO {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
    const char* p = data.data();
    std::size_t left = data.size();
    // write may take fewer bytes than asked: with 10 left and 4 taken, p moves on by 4 and the
    // loop offers the other 6.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "writing " + path.string());
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SyncDirectory(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which stands for the working directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the rename itself already happened; a folder we cannot open is not fatal
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Only a read error loses content; an empty file is an empty text.
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

std::filesystem::path TemporaryOf(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    return tmp;
}

void WriteAtomically(const std::filesystem::path& file, std::string_view content) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path tmp = TemporaryOf(file);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(errno, "creating " + tmp.string());
    try {
        WriteAll(fd, content, tmp);
        if (::fsync(fd) != 0) ThrowErrno(errno, "syncing " + tmp.string());
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(tmp.c_str(), file.c_str()) != 0) {
        // Saved first because unlink may overwrite errno. A failed close skips the rename, so the
        // old file stays.
        const int error = errno;
        ::unlink(tmp.c_str());
        ThrowErrno(error, "replacing " + file.string());
    }
    SyncDirectory(file.parent_path());
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::string stem = file.string() + ".corrupt-" + std::to_string(Clock::Current().UnixSeconds());
    std::filesystem::path aside = stem;
    std::error_code ec;
    // rename would replace an existing file, so a taken name gets a suffix: after ".corrupt-50"
    // comes ".corrupt-50-1", then ".corrupt-50-2". An error in exists counts as not found and ends
    // the search.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = stem + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

} // namespace Engine::FileIO
