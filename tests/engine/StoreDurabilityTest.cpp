// A save of the key-value store that fails part-way, or whose data never reaches the disk, leaves
// the previous store as it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "EngineFixture.h"
#include "support/SyncedRenames.h"

namespace EngineTest {
namespace {

using StoreDurabilityTest = EngineFixture;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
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
        // Both cases use the same store, so each begins by clearing it and saving a known state.
        store.DeleteAll();
        store.SetInt("level", 3);
        store.Save();
        const std::string before = ReadAll(store.File());

        // The limit and the failing save belong in a child process: the parent keeps its own
        // limits and its own copy of the store, and can outlive the case in which the writer is
        // killed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // By default SIGXFSZ ends the process. When it is ignored, the write beyond the limit
            // fails with an error instead, which Save has to report as a system_error.
            if (c.survives) ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            store.SetInt("level", 4);
            // 100,000 characters cannot fit under the 64-byte limit, so the write is cut short.
            // _exit then leaves without running the test framework's cleanup in the child; code 10
            // means the failure was reported, 11 that Save returned normally.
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
        // A killed process has no chance to remove its temporary file, so its absence is required
        // just for the survivor.
        if (c.survives) {
            EXPECT_FALSE(std::filesystem::exists(store.TemporaryFile()));
        }
        // A second store on the same file shows what is on disk, not what the first one still
        // holds in memory.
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
    {
        // The scope ends the forced failures before the later save, which has to succeed.
        TestSupport::FailingFileSyncs failing;
        EXPECT_THROW(store.Save(), std::system_error);
    }
    EXPECT_EQ(ReadAll(store.File()), before);
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryFile()));

    // Nothing is set again here: the value 4 must have stayed in memory through the failed save
    // for this one to write it.
    store.Save();
    EXPECT_EQ(Engine::KeyValueStore(store.File()).GetInt("level"), 4);
}

} // namespace
} // namespace EngineTest
