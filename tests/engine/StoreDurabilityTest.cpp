// A save of the key-value store that fails part-way, or whose data never reaches the disk, leaves
// the previous store as it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "EngineFixture.h"

namespace {

// While armed, syncing a regular file fails as a dying disk would. The test program's own
// definitions stand in for the C library's, so the store's calls land here.
std::atomic<bool> failFileSyncs{false};

int SyncOrFail(int fd, long call) {
    struct stat st {};
    if (failFileSyncs.load() && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(call, fd));
}

} // namespace

extern "C" int fsync(int fd) {
    return SyncOrFail(fd, SYS_fsync);
}
extern "C" int fdatasync(int fd) {
    return SyncOrFail(fd, SYS_fdatasync);
}

namespace EngineTest {
namespace {

using StoreDurabilityTest = EngineFixture;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(StoreDurabilityTest, ASaveCutShortByTheFileSizeLimitLeavesThePreviousStore) {
    struct Case {
        const char* name;
        bool survives; // false: the signal of the limit kills the process in the middle of the write
    };
    for (const Case c : {Case{"write fails", true}, Case{"process killed", false}}) {
        SCOPED_TRACE(c.name);
        Engine::KeyValueStore& store = Rt().Store();
        store.DeleteAll();
        store.SetInt("level", 3);
        store.Save();
        const std::string before = ReadAll(store.File());

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.survives) ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            store.SetInt("level", 4);
            store.SetString("history", std::string(100'000, 'x'));
            try {
                store.Save();
            } catch (const std::system_error&) {
                ::_exit(10);
            }
            ::_exit(11);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.survives) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 10)
                << "the save did not report the failure";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        }

        EXPECT_EQ(ReadAll(store.File()), before);
        if (c.survives) {
            EXPECT_FALSE(std::filesystem::exists(store.TemporaryFile()));
        }
        Engine::KeyValueStore reopened(store.File());
        EXPECT_EQ(reopened.GetInt("level"), 3);
        EXPECT_FALSE(reopened.HasKey("history"));
    }
}

TEST_F(StoreDurabilityTest, ASaveWhoseDataCannotBeSyncedFailsAndKeepsThePreviousStore) {
    Engine::KeyValueStore& store = Rt().Store();
    store.SetInt("level", 3);
    store.Save();
    const std::string before = ReadAll(store.File());

    store.SetInt("level", 4);
    failFileSyncs = true;
    EXPECT_THROW(store.Save(), std::system_error);
    failFileSyncs = false;
    EXPECT_EQ(ReadAll(store.File()), before);
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryFile()));

    store.Save();
    EXPECT_EQ(Engine::KeyValueStore(store.File()).GetInt("level"), 4);
}

} // namespace
} // namespace EngineTest
