/*
 * Checks that a data folder has one lock holder at a time and that a refused caller learns the
 * holder's process id. The first test takes and releases the lock within one process. The second
 * forks a child that takes it and is then killed, so no destructor gets to release it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/DataFolderLock.h"
#include "support/TempDir.h"

namespace {

using Engine::DataFolderLock;
using TestSupport::TempDir;

// One holder at a time, naming itself to the next comer; released when it goes.
TEST(DataFolderLock, OneHolderAtATimeAndTheNextOneLearnsWho) {
    TempDir dir;
    std::optional<DataFolderLock> first = DataFolderLock::Take(dir.path / "data");
    ASSERT_TRUE(first);
    std::string holder;
    // Refused even though the same process holds the lock, so the id reported is our own.
    EXPECT_FALSE(DataFolderLock::Take(dir.path / "data", &holder));
    EXPECT_EQ(holder, std::to_string(::getpid()));
    EXPECT_TRUE(DataFolderLock::Take(dir.path / "other")) << "another folder is another game's";
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(dir.path / "data"));
}

// A holder killed outright (a crash) leaves its file, which blocks nobody.
TEST(DataFolderLock, AKilledHolderLeavesNoLockBehind) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = DataFolderLock::Take(dir.path);
        const char byte = lock ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause(); // until killed
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has made its attempt. Without this wait the parent could take the
    // lock first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    std::string holder;
    EXPECT_FALSE(DataFolderLock::Take(dir.path, &holder));
    EXPECT_EQ(holder, std::to_string(child));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it has really ended, since `kill` only sends the signal.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The file is still there, so its mere existence must not count as a held lock.
    EXPECT_TRUE(std::filesystem::exists(dir.path / DataFolderLock::FileName));
    EXPECT_TRUE(DataFolderLock::Take(dir.path)) << "a crashed game's lock blocked the next start";
}

} // namespace
