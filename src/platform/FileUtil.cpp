/*
 * Appends one line to a file through raw POSIX calls and turns a failed open, write or close into
 * an exception carrying the path and the errno text.
 */
#include "platform/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Platform::FileUtil {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::string& content, const std::filesystem::path& path) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            Fail("cannot write", path);
        }
        // write may accept fewer bytes than asked, so the loop carries on from the first unwritten
        // one.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace

void AppendLine(const std::filesystem::path& path, const std::string& line) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot open", path);
    // One write per line, so concurrent appenders never interleave inside a line.
    WriteAll(fd, line + "\n", path);
    if (::close(fd) != 0) Fail("cannot close", path);
}

} // namespace Platform::FileUtil
