// Two programs on one save folder, on real files: a running game holds the
// folder, a second game on it plays without saving over the first, and the
// save tool refuses to write or reset under it. The other game is a child
// process holding the lock, as a running game does.
#include "engine/content/FolderLock.h"

#include "SaveTestSupport.h"
#include "data/LocalDataManager.h"
#include "data/NrbfFormat.h"
#include "data/SaveFile.h"
#include "data/SaveTool.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "support/OtherProgram.h"
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Brindlecap::BCLocalDataManager;
using namespace save_test;

using testsupport::OtherProgram;

struct ToolRun {
    int code;
    std::string err;
};
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunSaveTool(args, out, err);
    return {code, err.str()};
}

TEST(FolderLock, OneHolderAtATimeAcrossProcessesAndSharedWithinOne) {
    DataFolder folder;
    const std::string dir = folder.SaveDirectory().string();
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(engine::FolderLock::HeldElsewhere(dir)) << "nobody has worked here";
    {
        engine::FolderLock mine(dir);
        engine::FolderLock again(dir); // a second scene of this program
        EXPECT_TRUE(mine.Held() && again.Held());
        EXPECT_FALSE(engine::FolderLock::HeldElsewhere(dir));
    }
    {
        OtherProgram other(dir);
        ASSERT_TRUE(other.held);
        EXPECT_TRUE(engine::FolderLock::HeldElsewhere(dir));
        engine::FolderLock mine(dir);
        EXPECT_FALSE(mine.Held());
    }
    // The other program ended: its lock went with it.
    EXPECT_FALSE(engine::FolderLock::HeldElsewhere(dir));
    engine::FolderLock mine(dir);
    EXPECT_TRUE(mine.Held());
}

TEST(FolderLock, ASecondGameSaysSoAndNeverSavesOverTheFirst) {
    DataFolder folder;
    auto record = UserData::FromFields(1, false, 2, 3, 500, nullptr);
    WriteBytes(folder.SaveFile(), Nrbf::Save(record));
    const auto before = ReadBytes(folder.SaveFile());
    OtherProgram first(folder.SaveDirectory().string());
    ASSERT_TRUE(first.held);

    engine::LogCapture log;
    engine::HeadlessRunner runner;
    auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    runner.Step();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Another game is running on the save folder " +
                                       folder.SaveDirectory().string() +
                                       ": this one plays on a copy of its record and saves nothing"});
    ASSERT_TRUE(manager->UserData());
    EXPECT_EQ(manager->UserData()->Coins(), 500) << "it plays on the first game's record";
    EXPECT_EQ(manager->SaveProblem(), "Progress can't be saved: another game is running on it");
    manager->UserData()->GainCoins(7);
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(ReadBytes(folder.SaveFile()), before);

    // The save tool refuses under a running game, and changes nothing.
    const ToolRun write = Tool({"write", folder.SaveFile().string(), "Coins=1"});
    EXPECT_EQ(write.code, kSaveToolInUse);
    EXPECT_NE(write.err.find("a game is running on " + folder.SaveDirectory().string()), std::string::npos)
        << write.err;
    const ToolRun reset = Tool({"reset"});
    EXPECT_EQ(reset.code, kSaveToolInUse);
    EXPECT_NE(reset.err.find("close it first"), std::string::npos) << reset.err;
    EXPECT_EQ(ReadBytes(folder.SaveFile()), before);
    EXPECT_EQ(Tool({"show"}).code, kSaveToolDone) << "reading is always allowed";
}

TEST(FolderLock, TheToolWritesOnceNoGameRuns) {
    DataFolder folder;
    std::filesystem::create_directories(folder.SaveDirectory());
    { OtherProgram ended(folder.SaveDirectory().string()); }
    EXPECT_EQ(Tool({"write", folder.SaveFile().string(), "Coins=1"}).code, kSaveToolDone);
    EXPECT_EQ(Tool({"reset"}).code, kSaveToolDone);
}

} // namespace

namespace {

// Whether a program starting now could take the folder's lock: a child
// process tries, and, when it can and makeRecord is set, writes a new record
// as a starting game does.
bool RivalCouldStart(const std::string& folder, bool makeRecord = false) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open((folder + "/" + engine::FolderLock::kFileName).c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            ::_exit(1);
        if (makeRecord) {
            std::string error;
            SaveFile::WriteDurably(folder + "/" + LocalDataManager::File, Nrbf::Save(UserData(1)), error);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct HookScope {
    explicit HookScope(std::function<void()> hook) { SaveToolWhileLocked = std::move(hook); }
    ~HookScope() { SaveToolWhileLocked = {}; }
};

TEST(FolderLock, TheToolHoldsTheFolderWhileItWrites) {
    DataFolder folder;
    const std::string dir = folder.SaveDirectory().string();
    std::filesystem::create_directories(dir);
    bool rivalStarted = true;
    HookScope hook([&] { rivalStarted = RivalCouldStart(dir); });
    const ToolRun write = Tool({"write", folder.SaveFile().string(), "Coins=42"});
    EXPECT_EQ(write.code, kSaveToolDone) << write.err;
    EXPECT_FALSE(rivalStarted) << "a game starting mid-write would load the old record and save over the new";
    auto restored = Nrbf::Restore(ReadBytes(folder.SaveFile()));
    ASSERT_TRUE(restored.data);
    EXPECT_EQ(restored.data->Coins(), 42);
    EXPECT_TRUE(RivalCouldStart(dir)) << "the lock goes with the tool";
}

// A game that starts while the tool resets finds the folder taken and makes
// no new record, and the tool reports the delete it did.
TEST(FolderLock, AResetReportsWhatItDidWhileAGameStarts) {
    DataFolder folder;
    WriteBytes(folder.SaveFile(), Nrbf::Save(UserData::FromFields(1, false, 2, 3, 500, nullptr)));
    const std::string dir = folder.SaveDirectory().string();
    bool rivalStarted = true;
    HookScope hook([&] { rivalStarted = RivalCouldStart(dir, true); });
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveTool({"reset"}, out, err), kSaveToolDone) << err.str();
    EXPECT_FALSE(rivalStarted);
    EXPECT_NE(out.str().find("Deleted " + folder.SaveFile().string()), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(folder.SaveFile()));
}

TEST(FolderLock, EveryFailureButARealHolderNamesItsCause) {
    struct Row {
        int code;
        const char* says;
    };
    const Row rows[] = {
        {EROFS, "the disk is read-only"},
        {EACCES, "this user may not write in the folder"},
        {EPERM, "this user may not write in the folder"},
        {EISDIR, "a folder named game.lock is in the way"},
        {ENOLCK, "the folder's file system does not lock files"},
        {ENOSPC, "the disk is full"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(engine::FolderLock::FailureText(row.code), row.says) << row.code;

    // A real one: the lock's name taken by a folder.
    DataFolder folder;
    const std::string dir = folder.SaveDirectory().string();
    std::filesystem::create_directories(folder.SaveDirectory() / engine::FolderLock::kFileName);
    engine::FolderLock lock(dir);
    EXPECT_EQ(lock.State(), engine::LockState::Failed);
    EXPECT_EQ(lock.Failure(), "a folder named game.lock is in the way");
    EXPECT_FALSE(engine::FolderLock::HeldElsewhere(dir));
}

// No lock to be had is no other game: where the folder can be written, the
// game saves as usual and says what is wrong with the lock.
TEST(FolderLock, AGameThatCannotLockAWritableFolderStillSaves) {
    DataFolder folder;
    std::filesystem::create_directories(folder.SaveDirectory() / engine::FolderLock::kFileName);
    engine::LogCapture log;
    engine::HeadlessRunner runner;
    auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    runner.Step();
    EXPECT_FALSE(log.Contains("Another game is running on the save folder " +
                              folder.SaveDirectory().string() +
                              ": this one plays on a copy of its record and saves nothing"));
    EXPECT_TRUE(log.Contains("The save folder " + folder.SaveDirectory().string() +
                             " cannot be locked: a folder named game.lock is in the way"));
    ASSERT_TRUE(manager->UserData());
    manager->UserData()->GainCoins(9);
    EXPECT_TRUE(manager->Save());
    auto restored = Nrbf::Restore(ReadBytes(folder.SaveFile()));
    ASSERT_TRUE(restored.data);
    EXPECT_EQ(restored.data->Coins(), 9);
    EXPECT_TRUE(manager->SaveProblem().empty());
}

// A read-only disk is told as one: the record is read and played, saves fail
// with the cause, and the player's notice names it.
TEST(FolderLock, AReadOnlyDiskIsToldAsOne) {
    DataFolder folder; // the data path goes back to it at the end
    testsupport::SmallDisk disk(1u << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << "no rights to mount a disk of our own here";
    const std::string dir = disk.Path() + "/Brindlecap";
    WriteBytes(dir + "/data.bcd", Nrbf::Save(UserData::FromFields(1, false, 2, 3, 500, nullptr)));
    ASSERT_TRUE(disk.SetReadOnly(true));
    engine::Paths::SetPersistentDataPath(disk.Path());
    engine::LogCapture log;
    {
        engine::HeadlessRunner runner;
        auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
        runner.Step();
        EXPECT_FALSE(log.Contains("Another game is running on the save folder " + dir +
                                  ": this one plays on a copy of its record and saves nothing"));
        EXPECT_TRUE(log.Contains("The save folder " + dir + " cannot be locked: the disk is read-only"));
        ASSERT_TRUE(manager->UserData());
        EXPECT_EQ(manager->UserData()->Coins(), 500);
        EXPECT_FALSE(manager->Save());
        EXPECT_EQ(manager->SaveProblem(), "Progress can't be saved: the disk is read-only");
    }
    engine::Paths::SetPersistentDataPath(folder.root.string());
}

} // namespace
