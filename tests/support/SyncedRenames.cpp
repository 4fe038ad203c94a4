/*
 * Defines fsync, fdatasync and rename in the test binary, each passing its call on to the next
 * definition in the library search order. While a SyncedRenames is alive, successful fsyncs and
 * renames are noted in one mutex-guarded Watch, which its methods read. A separate atomic flag,
 * set by FailingFileSyncs, makes syncs of regular files fail.
 */
#include "support/SyncedRenames.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

struct Watch {
    std::mutex mutex;
    bool armed = false;
    // Device and inode name the file itself, so a sync made through a descriptor matches a later
    // rename by path.
    std::set<std::pair<dev_t, ino_t>> synced;
    std::vector<std::filesystem::path> renamed;
    std::vector<std::filesystem::path> unsynced;
};

Watch& State() {
    static Watch watch;
    return watch;
}

template <class Fn> Fn Next(const char* name) {
    auto* fn = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
    if (!fn) std::abort();
    return fn;
}

std::atomic<bool> failFileSyncs{false};

bool SyncMustFail(int fd) {
    struct stat info {};
    // Directories and other non-regular files still sync normally.
    if (!failFileSyncs.load() || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    errno = EIO;
    return true;
}

} // namespace

extern "C" int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    return SyncMustFail(fd) ? -1 : next(fd);
}

extern "C" int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    if (SyncMustFail(fd)) return -1;
    const int result = next(fd);
    struct stat info {};
    if (result == 0 && ::fstat(fd, &info) == 0) {
        Watch& w = State();
        std::lock_guard lock(w.mutex);
        if (w.armed) w.synced.insert({info.st_dev, info.st_ino});
    }
    return result;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    struct stat info {};
    // Looked up before the rename, since afterwards the old path no longer leads to the file.
    const bool known = ::stat(from, &info) == 0;
    const int result = next(from, to);
    if (result == 0) {
        Watch& w = State();
        std::lock_guard lock(w.mutex);
        if (w.armed) {
            w.renamed.emplace_back(to);
            // A source that could not be looked up counts as unsynced.
            if (!known || !w.synced.contains({info.st_dev, info.st_ino})) w.unsynced.emplace_back(to);
        }
    }
    return result;
}

namespace TestSupport {

SyncedRenames::SyncedRenames() {
    Watch& w = State();
    std::lock_guard lock(w.mutex);
    if (w.armed) throw std::logic_error("one SyncedRenames at a time");
    w.armed = true;
}

SyncedRenames::~SyncedRenames() {
    Watch& w = State();
    std::lock_guard lock(w.mutex);
    w.armed = false;
    // The state outlives the watcher, so it is emptied for the next one.
    w.synced.clear();
    w.renamed.clear();
    w.unsynced.clear();
}

std::vector<std::filesystem::path> SyncedRenames::Renamed() const {
    Watch& w = State();
    std::lock_guard lock(w.mutex);
    return w.renamed;
}

std::vector<std::filesystem::path> SyncedRenames::Unsynced() const {
    Watch& w = State();
    std::lock_guard lock(w.mutex);
    return w.unsynced;
}

FailingFileSyncs::FailingFileSyncs() {
    failFileSyncs = true;
}

FailingFileSyncs::~FailingFileSyncs() {
    failFileSyncs = false;
}

} // namespace TestSupport
