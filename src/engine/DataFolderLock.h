#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// One game per data folder: an exclusive flock on "<folder>/pinvale.lock", held while the
// process runs. The kernel lets go of it when the process ends however it ends, so the file a
// crash leaves behind blocks nobody. The file names the holder's process id for the message.
class DataFolderLock {
public:
    static constexpr const char* FileName = "pinvale.lock";

    // The lock, or none when another process holds it (`holder` then names it when it can).
    // Throws std::system_error when the folder or the file cannot be made.
    static std::optional<DataFolderLock> Take(const std::filesystem::path& folder,
                                              std::string* holder = nullptr);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    DataFolderLock(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd(fd) {}
    int fd = -1;
};

} // namespace Engine
