// Two programs on one save folder, on real files: a running game holds the
// folder, a second game on it plays without saving over the first, and the
// save tool refuses to write or reset under it. The other game is a child
// process holding the lock, as a running game does.
#include "engine/content/FolderLock.h"

#include "SaveTestSupport.h"
#include "data/LocalDataManager.h"
#include "data/NrbfFormat.h"
#include "data/SaveTool.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "support/OtherProgram.h"

#include <gtest/gtest.h>
#include <sstream>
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
