#pragma once
// Watches, while alive, every rename in the test process and whether the renamed file had been
// synced to disk first (fsync on a descriptor of it). The test binary's own fsync and rename
// stand in front of the C library's and forward to them, so the code under test runs unchanged.
// One watcher at a time. The same stand-ins can make file syncs fail (FailingFileSyncs).
#include <filesystem>
#include <vector>

namespace TestSupport {

class SyncedRenames {
public:
    SyncedRenames();
    ~SyncedRenames();
    SyncedRenames(const SyncedRenames&) = delete;
    SyncedRenames& operator=(const SyncedRenames&) = delete;

    // The targets renamed onto, in order.
    std::vector<std::filesystem::path> Renamed() const;
    // The targets whose new content had not been synced before its rename.
    std::vector<std::filesystem::path> Unsynced() const;
};

// While alive, syncing a regular file (fsync, fdatasync) fails with EIO, as a dying disk would.
class FailingFileSyncs {
public:
    FailingFileSyncs();
    ~FailingFileSyncs();
    FailingFileSyncs(const FailingFileSyncs&) = delete;
    FailingFileSyncs& operator=(const FailingFileSyncs&) = delete;
};

} // namespace TestSupport
