// A process killed at any moment of a burst of saves leaves a save file that
// reads, and the next start continues from it.
#include "SaveTestSupport.h"
#include "data/NrbfFormat.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace save_test;
namespace Nrbf = Brindlecap::BCLocalDataManager::Nrbf;

// Starts the saving child and returns its pid; its first line is read into ready.
pid_t StartBurst(const fs::path& dataDir, std::string& ready) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = CLUTCHBOUND_SAVE_BURST;
    std::string dir = dataDir.string();
    char* argv[] = {program.data(), dir.data(), nullptr};
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    ready.clear();
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        ready += c;
    ::close(pipeFds[0]);
    return pid;
}

TEST(SaveBurst, AKillDuringABurstOfSavesNeverLeavesAnUnreadableFile) {
    DataFolder folder;
    std::mt19937 random(20240611); // fixed: the same kill moments every run
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    int coins = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string ready;
        pid_t pid = StartBurst(folder.root, ready);
        ASSERT_GT(pid, 0);
        // The child resumed from what the last one left: nothing was lost.
        ASSERT_EQ(ready, "ready " + std::to_string(coins));

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself: " << status;

        auto restored = Nrbf::Restore(ReadBytes(folder.SaveFile()));
        ASSERT_TRUE(restored.data) << restored.error;
        EXPECT_GE(restored.data->Coins(), coins);
        EXPECT_EQ(restored.data->LoopCount(), restored.data->Coins()) << "a file mixes two saves";
        coins = restored.data->Coins();
        // At most the temporary file of the interrupted write lies beside it.
        for (const auto& other : folder.Others())
            EXPECT_EQ(other.filename().string().rfind("data.bcd.tmp-", 0), 0u) << other;
    }
    EXPECT_GT(coins, 0) << "the children saved";
}

} // namespace
