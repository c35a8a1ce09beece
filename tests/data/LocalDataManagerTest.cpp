// The save-data manager on real files: start-up in every state the folder
// may be in, the wait for loading, and the writes.
#include "data/LocalDataManager.h"

#include "NrbfBuilder.h"
#include "SaveTestSupport.h"
#include "data/NrbfFormat.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/DurableWriter.h"
#include "engine/content/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/services/Preferences.h"
#include "support/SmallDisk.h"
#include "support/WriteFailure.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCLocalDataManager::UserData;
namespace Nrbf = Brindlecap::BCLocalDataManager::Nrbf;
using namespace save_test;

// Compared as a whole line, so it must match the manager's text exactly.
constexpr const char* kWaiting = "Waiting Local DataManager...";

class LocalDataManagerTest : public ::testing::Test {
protected:
    // Only creates the manager; the version goes on to its constructor. Tests that use a runner of
    // their own call this and step that runner, since StartManager steps the fixture's.
    LocalDataManager* AddManager(int version = 1) {
        return engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>(version);
    }
    // The manager loads on its first frame.
    LocalDataManager* StartManager(int version = 1) {
        auto* manager = AddManager(version);
        runner.Step();
        return manager;
    }
    // Reads the file back through the real parser. If that fails, the failure is recorded and a
    // record of version -1 is returned, so the caller has something to compare instead of an empty
    // optional.
    UserData OnDisk() {
        auto restored = Nrbf::Restore(ReadBytes(folder.SaveFile()));
        EXPECT_TRUE(restored.data) << restored.error;
        return restored.data.value_or(UserData(-1));
    }
    // Compares with a freshly made record of the same version and also requires its upgrade counts
    // to exist. The ASSERT leaves only this helper, so the calling test carries on after a
    // failure.
    static void ExpectNewRecord(const UserData& data, int version) {
        EXPECT_TRUE(data.SameValues(UserData(version)));
        ASSERT_TRUE(data.UpgradeData());
    }

    // Members are built in this order and destroyed in reverse: the folder and the log capture
    // exist before the engine does and outlast it.
    DataFolder folder;
    engine::LogCapture log;
    engine::HeadlessRunner runner;
};

TEST_F(LocalDataManagerTest, FirstRunCreatesTheFolderAndANewRecord) {
    ASSERT_FALSE(fs::exists(folder.SaveDirectory()));
    // Version 4 differs from the helper's default of 1, so the checks also prove that the
    // manager's own version reaches the record and the file.
    auto* manager = StartManager(4);
    ASSERT_TRUE(manager->UserData());
    ExpectNewRecord(*manager->UserData(), 4);
    EXPECT_EQ(ReadBytes(folder.SaveFile()), Nrbf::Save(UserData(4)));
    EXPECT_EQ(LocalDataManager::FullPath(), folder.SaveDirectory().string());
    EXPECT_TRUE(folder.Others().empty()) << "no temporary file is left behind";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(LocalDataManagerTest, LoadsTheStoredRecordAndLeavesTheFileAlone) {
    // The stored version equals the one the manager starts with, so there is no reason to rewrite
    // the file, and the bytes must stay identical.
    auto stored = nrbf_test::GameFile(1, false, 3, 2, 450, {1, 2, 2, 2, 2});
    WriteBytes(folder.SaveFile(), stored);
    auto* manager = StartManager();
    EXPECT_TRUE(manager->UserData()->SameValues(*Nrbf::Restore(stored).data));
    EXPECT_EQ(ReadBytes(folder.SaveFile()), stored);
    EXPECT_TRUE(log.Lines().empty());
}

// A record that reads well but holds what no play starts from (one flipped
// sign bit is enough): each such value is played as the nearest one the game
// can, with a warning naming the field; the file keeps its bytes until the
// game next saves.
TEST_F(LocalDataManagerTest, OutOfRangeValuesArePlayedAsTheNearestPlayableOneWithAWarning) {
    auto stored = nrbf_test::GameFile(1, false, -2147483647 - 1, -1, -5, {-1, 2, -3, 2, 3});
    WriteBytes(folder.SaveFile(), stored);
    auto* manager = StartManager();
    auto counts = std::make_shared<Clutchbound::General::Data::Save::UpgradeData>();
    counts->SetMinionHealthUpgradeAmount(2);
    counts->SetPlayerHealthUpgradeAmount(2);
    counts->SetPlayerDamageUpgradeAmount(3);
    EXPECT_TRUE(manager->UserData()->SameValues(UserData::FromFields(1, false, 0, 0, 0, counts)));
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "The save record's LoopCount -2147483648 is out of range; it is played as 0",
                  "The save record's CheckPointIndex -1 is out of range; it is played as 0",
                  "The save record's Coins -5 is out of range; it is played as 0",
                  "The save record's RefreshRateUpgradeAmount -1 is out of range; it is played as 0",
                  "The save record's MinionDamageUpgradeAmount -3 is out of range; it is played as 0"}));
    EXPECT_EQ(ReadBytes(folder.SaveFile()), stored);
}

TEST_F(LocalDataManagerTest, AnEmptyFileGivesANewRecordAndClearsThePreferences) {
    WriteBytes(folder.SaveFile(), {});
    // Both settings are made before the start-up: the music key is there to be cleared, the
    // recording choice to survive.
    engine::Preferences::SetInt("Music", 0);
    engine::Analytics::SetRecording(false);
    engine::Preferences::Save();
    auto* manager = StartManager();
    ExpectNewRecord(*manager->UserData(), 1);
    ExpectNewRecord(OnDisk(), 1);
    EXPECT_FALSE(engine::Preferences::HasKey("Music"));
    EXPECT_FALSE(engine::Analytics::IsRecording()) << "the privacy choice is no part of the record";
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"The save file " + folder.SaveFile().string() +
                                       " was empty; a new record replaces it"});
    EXPECT_TRUE(folder.Others().empty()) << "an empty file holds nothing worth keeping";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(LocalDataManagerTest, AnUnreadableFileIsKeptAsideAndReplacedByANewRecord) {
    auto truncated = Seed("peer-values.bcd");
    truncated.resize(300);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"truncated", truncated},
        {"foreign", Seed("foreign-dictionary.bcd")},
        {"not a stream at all", {'{', '"', 'c', 'o', 'i', 'n', 's', '"', ':', '5', '}'}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Each case needs its own folder and engine, so that neither a kept file nor a manager
        // from the previous case is found. The log is shared and is cleared instead.
        DataFolder caseFolder;
        engine::HeadlessRunner caseRunner;
        log.Clear();
        WriteBytes(caseFolder.SaveFile(), bytes);
        engine::Preferences::SetInt("Haptics", 1);
        engine::Preferences::Save();

        auto* manager = AddManager();
        caseRunner.Step();

        ExpectNewRecord(*manager->UserData(), 1);
        EXPECT_EQ(ReadBytes(caseFolder.SaveFile()), Nrbf::Save(UserData(1)));
        EXPECT_FALSE(engine::Preferences::HasKey("Haptics"));
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the message depends on the case.
        EXPECT_EQ(errors[0].rfind("Unreadable save data: ", 0), 0u) << errors[0];
        // The bytes survive beside the new file, and the log says where.
        auto kept = caseFolder.Others();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].filename().string().rfind("data.bcd.unreadable-", 0), 0u);
        EXPECT_EQ(ReadBytes(kept[0]), bytes);
        EXPECT_TRUE(log.Contains("The unreadable save file was kept as " + kept[0].string()));
    }
}

TEST_F(LocalDataManagerTest, AnUnreadableFileNeverOverwritesOneKeptEarlier) {
    const std::vector<std::vector<uint8_t>> broken = {{1, 2, 3}, {4, 5, 6}};
    for (const auto& bytes : broken) {
        // A second manager in the same engine would leave the first in charge and never read the
        // file, so each broken file gets an engine of its own.
        engine::HeadlessRunner run; // a new run of the game, within the same second
        WriteBytes(folder.SaveFile(), bytes);
        AddManager();
        run.Step();
    }
    auto kept = folder.Others();
    ASSERT_EQ(kept.size(), 2u);
    // The kept files may be listed in either order, so the contents are sorted before the
    // comparison; broken is already in ascending order.
    std::vector<std::vector<uint8_t>> contents = {ReadBytes(kept[0]), ReadBytes(kept[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, broken);
}

TEST_F(LocalDataManagerTest, AVersionChangeKeepsEveryValueAndRewritesTheFile) {
    WriteBytes(folder.SaveFile(), nrbf_test::GameFile(1, false, 5, 3, 980, {2, 4, 1, 4, 1}));
    auto* manager = StartManager(2);
    const UserData& data = *manager->UserData();
    // The expected record is the same file built with version 2, so the version is the one value
    // allowed to differ from what was stored. It is checked both in memory and on disk, since
    // either could be updated without the other.
    auto expected = Nrbf::Restore(nrbf_test::GameFile(2, false, 5, 3, 980, {2, 4, 1, 4, 1})).data;
    EXPECT_TRUE(data.SameValues(*expected));
    EXPECT_TRUE(OnDisk().SameValues(*expected));
}

TEST_F(LocalDataManagerTest, WaitPollsOncePerFrameUntilTheRecordIsLoaded) {
    struct Waiter : engine::Component {
        int finishedAtFrame = -1;
        engine::Routine Run() {
            co_await LocalDataManager::Wait();
            finishedAtFrame = static_cast<int>(engine::Engine::Current().GetClock().frame);
        }
    };
    auto* early = engine::GameObject::Create("Early")->AddComponent<Waiter>();
    runner.Step();
    early->StartRoutine(early->Run()); // no manager yet: polls at once
    runner.Frames(3);
    // StartRoutine runs the routine up to its first suspension, which is one poll, and three
    // frames add three more: 4 lines.
    EXPECT_EQ(log.Count(kWaiting), 4);
    EXPECT_EQ(early->finishedAtFrame, -1);

    AddManager();
    runner.Step(); // the manager starts, then the waiter resumes in the same frame
    EXPECT_EQ(early->finishedAtFrame, static_cast<int>(engine::Engine::Current().GetClock().frame));
    // Still 4: on this frame the record is there before the waiter looks, so it finishes without
    // another message.
    EXPECT_EQ(log.Count(kWaiting), 4);
    auto infos = log.Texts(engine::LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), kWaiting), 4) << "at information level";

    // Once loaded, waiting takes no frame and says nothing.
    auto* late = engine::GameObject::Create("Late")->AddComponent<Waiter>();
    runner.Step();
    late->StartRoutine(late->Run());
    // The routine ends inside StartRoutine, with no step in between, so the frame number is the
    // current one.
    EXPECT_EQ(late->finishedAtFrame, static_cast<int>(engine::Engine::Current().GetClock().frame));
    EXPECT_EQ(log.Count(kWaiting), 4);
}

TEST_F(LocalDataManagerTest, SaveWritesTheRecordAsItIsNow) {
    auto* manager = StartManager();
    // A reference to the live record, not a copy: the changes below reach Save without being
    // handed over.
    UserData& data = *manager->UserData();
    data.SetLoopCount(2);
    data.SetIsFirstPlay(false);
    data.UpgradeData()->SetMinionDamageUpgradeAmount(3);
    EXPECT_TRUE(manager->Save());
    EXPECT_TRUE(OnDisk().SameValues(data));
    EXPECT_TRUE(folder.Others().empty());
}

TEST_F(LocalDataManagerTest, AFailedSaveReportsFalseAndLeavesTheOldFileWhole) {
    auto* manager = StartManager();
    // The start-up has already written a new record, so there is a whole file to compare with.
    auto before = ReadBytes(folder.SaveFile());
    manager->UserData()->SetLoopCount(9);
    {
        // Writes fail for as long as this object lives. The block ends it before the file is read
        // back and the log is checked.
        testsupport::WritesFail full; // as a full disk
        EXPECT_FALSE(manager->Save());
    }
    EXPECT_EQ(ReadBytes(folder.SaveFile()), before);
    // The change is not rolled back in memory; only the file stays at its old state.
    EXPECT_EQ(manager->UserData()->LoopCount(), 9);
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The error names the temporary file, which shows that the failed write never touched the data
    // file itself.
    EXPECT_NE(errors[0].find("data.bcd.tmp-"), std::string::npos) << errors[0];
    EXPECT_TRUE(folder.Others().empty()) << "the temporary file is removed";
}

TEST_F(LocalDataManagerTest, OverwriteCopiesTheRecordIntoPlaceAndWritesIt) {
    auto* manager = StartManager();
    UserData* record = manager->UserData();
    auto replacement = UserData::FromFields(
        1, false, 4, 2, 75, std::make_shared<Clutchbound::General::Data::Save::UpgradeData>());
    manager->Overwrite(replacement);
    EXPECT_EQ(manager->UserData(), record) << "holders of the record keep a valid pointer";
    EXPECT_TRUE(record->SameValues(replacement));
    // The counts are held by a shared pointer and only the pointer is copied, so a later change to
    // them through replacement also shows in the record.
    EXPECT_EQ(record->UpgradeData(), replacement.UpgradeData()) << "the copy shares the counts";
    EXPECT_TRUE(OnDisk().SameValues(replacement));
}

TEST_F(LocalDataManagerTest, DeleteDatabaseRemovesTheFileAndThePreferences) {
    StartManager();
    engine::Preferences::SetString("Language", "en");
    LocalDataManager::DeleteDatabase();
    EXPECT_FALSE(fs::exists(folder.SaveFile()));
    EXPECT_FALSE(engine::Preferences::HasKey("Language"));
    LocalDataManager::DeleteDatabase(); // nothing left to delete: no error
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(LocalDataManagerTest, AResetKeepsThePlayersPrivacyChoice) {
    // A player who switched recording off and reset the progress is not
    // recorded again, and the next start reads the choice without a word.
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        StartManager();
        engine::Analytics::SetRecording(recording);
        LocalDataManager::DeleteDatabase();
        // The next start reads the settings from disk again.
        engine::Paths::SetPersistentDataPath((folder.root / "elsewhere").string());
        engine::Preferences::HasKey("");
        engine::Paths::SetPersistentDataPath(folder.root.string());
        EXPECT_EQ(engine::Analytics::IsRecording(), recording);
        EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    }
}

TEST_F(LocalDataManagerTest, ALaterManagerLeavesTheFirstOneAndItsRecord) {
    auto* first = StartManager();
    first->UserData()->SetLoopCount(6); // in memory only
    // The empty file is the bait: a manager that did its start-up would write a new record here,
    // so the file staying empty proves that the later one did not.
    WriteBytes(folder.SaveFile(), {});  // a second start-up would replace the record
    AddManager();
    runner.Frames(2);
    EXPECT_EQ(LocalDataManager::Instance(), first);
    EXPECT_EQ(first->UserData()->LoopCount(), 6);
    EXPECT_TRUE(ReadBytes(folder.SaveFile()).empty());
}

TEST_F(LocalDataManagerTest, WithoutAUsableFolderThePlayGoesOnFromANewRecord) {
    // A file where the save folder should be.
    WriteBytes(folder.root / "Brindlecap", {0});
    auto* manager = StartManager();
    ASSERT_TRUE(manager->UserData());
    ExpectNewRecord(*manager->UserData(), 1);
    EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Contains("No save file can be used; this play starts from a new record."));
    EXPECT_FALSE(manager->Save());

    struct Waiter : engine::Component {
        bool done = false;
        engine::Routine Run() {
            co_await LocalDataManager::Wait();
            done = true;
        }
    };
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    runner.Step();
    // Loading must count as finished even without a file, or everything that waits for the record
    // would hang. The routine therefore ends inside this call.
    waiter->StartRoutine(waiter->Run());
    EXPECT_TRUE(waiter->done);
}

// A kill mid-write leaves its temporary behind; the next start, holding the
// folder, removes it. A game that finds the folder taken leaves them alone.
TEST_F(LocalDataManagerTest, AStartRemovesTemporariesAKillLeftBehind) {
    WriteBytes(folder.SaveFile(), Nrbf::Save(UserData(1)));
    const char* stale[] = {"data.bcd.tmp-Ab12Cd", "data.bcd.tmp-zz99yy"};
    for (const char* name : stale)
        WriteBytes(folder.SaveDirectory() / name, {1, 2, 3});
    WriteBytes(folder.SaveDirectory() / "notes.txt", {1});
    // The preferences' temporaries: an old one goes, a fresh one may be a
    // second game's write under way.
    WriteBytes(folder.root / "prefs.json.tmp-old123", {1});
    fs::last_write_time(folder.root / "prefs.json.tmp-old123",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    WriteBytes(folder.root / "prefs.json.tmp-new123", {1});
    StartManager();
    for (const char* name : stale)
        EXPECT_FALSE(fs::exists(folder.SaveDirectory() / name)) << name;
    EXPECT_TRUE(fs::exists(folder.SaveDirectory() / "notes.txt"));
    EXPECT_FALSE(fs::exists(folder.root / "prefs.json.tmp-old123"));
    EXPECT_TRUE(fs::exists(folder.root / "prefs.json.tmp-new123"));
    EXPECT_TRUE(log.Contains("Removed 3 temporary file(s) left by an interrupted write"));
}

// A full disk: the first failed save says so once, later ones add nothing,
// the old file stays whole, the notice stands until a save succeeds, and
// the next save after space comes back writes the record as it is then.
TEST_F(LocalDataManagerTest, OnAFullDiskTheFailureIsSaidOnceAndTheNextSaveRetries) {
    auto* manager = StartManager();
    const auto before = ReadBytes(folder.SaveFile());
    {
        testsupport::WritesFail full;
        for (int kill = 0; kill < 179; ++kill) {
            manager->UserData()->GainCoins(1);
            EXPECT_FALSE(manager->Save());
        }
    }
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(manager->SaveProblem(), "Progress can't be saved: the disk is full");
    EXPECT_EQ(ReadBytes(folder.SaveFile()), before);
    EXPECT_EQ(manager->UserData()->Coins(), 179) << "the record in memory is credited";

    manager->UserData()->GainCoins(1);
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(OnDisk().Coins(), 180);
    EXPECT_TRUE(manager->SaveProblem().empty());
    EXPECT_TRUE(log.Contains("Progress is saved again"));
    EXPECT_TRUE(folder.Others().empty()) << "no temporary is left";
}

// The same on a real disk that fills up: the analytics log stops at its
// first failed write, and a save after space came back lands.
TEST_F(LocalDataManagerTest, ARealFullDiskKeepsTheOldFileAndTheNextSaveLands) {
    testsupport::SmallDisk disk(256u << 10);
    if (!disk.Mounted())
        GTEST_SKIP() << "no rights to mount a disk of our own here";
    engine::Paths::SetPersistentDataPath(disk.Path());
    {
        auto* manager = StartManager();
        const auto before = ReadBytes(fs::path(disk.Path()) / "Brindlecap" / "data.bcd");
        const std::string filler = disk.Fill();
        for (int kill = 0; kill < 50; ++kill) {
            manager->UserData()->GainCoins(1);
            engine::Analytics::CustomEvent("kill");
            manager->Save();
        }
        EXPECT_EQ(manager->SaveProblem(), "Progress can't be saved: the disk is full");
        EXPECT_EQ(ReadBytes(fs::path(disk.Path()) / "Brindlecap" / "data.bcd"), before);
        fs::remove(filler);
        engine::Analytics::CustomEvent("kill");
        manager->UserData()->GainCoins(1);
        EXPECT_TRUE(manager->Save());
        auto restored = Nrbf::Restore(ReadBytes(fs::path(disk.Path()) / "Brindlecap" / "data.bcd"));
        ASSERT_TRUE(restored.data);
        EXPECT_EQ(restored.data->Coins(), 51);
        EXPECT_TRUE(manager->SaveProblem().empty());
        std::error_code ec;
        EXPECT_LT(fs::file_size(fs::path(disk.Path()) / "analytics.jsonl", ec), 256u << 10);
    }
    engine::Paths::SetPersistentDataPath(folder.root.string());
}

// In the app the bytes are written off the frame: Save returns at once with
// the record credited, and a focus loss or the manager's end waits for the
// last write.
TEST_F(LocalDataManagerTest, SavesOffTheFrameReachTheDiskByFocusLossAndByTheEnd) {
    engine::DurableWriter::SetBackgroundByDefault(true);
    auto* manager = StartManager();
    ExpectNewRecord(OnDisk(), 1);
    for (int kill = 1; kill <= 200; ++kill) {
        manager->UserData()->GainCoins(1);
        EXPECT_TRUE(manager->Save());
    }
    EXPECT_EQ(manager->UserData()->Coins(), 200);
    engine::Engine::Current().FocusChanged().Invoke(false);
    EXPECT_EQ(OnDisk().Coins(), 200) << "a focus loss waits for the last save";

    manager->UserData()->GainCoins(5);
    manager->Save();
    engine::Destroy(&manager->GetGameObject());
    runner.Step();
    EXPECT_EQ(OnDisk().Coins(), 205) << "the manager's end waits for the last save";
    EXPECT_TRUE(folder.Others().empty());
    engine::DurableWriter::SetBackgroundByDefault(false);
}

} // namespace
