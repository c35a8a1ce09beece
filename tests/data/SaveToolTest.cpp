// `clutchbound save`: what QA and support see, and the exit codes scripts test.
#include "data/SaveTool.h"

#include "SaveTestSupport.h"
#include "data/NrbfFormat.h"
#include "engine/services/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace save_test;
using namespace Brindlecap::BCLocalDataManager;

// What one call of the tool leaves behind. The two streams are kept apart so that a test can parse
// the output as JSON while the messages stay in err.
struct Run {
    int code;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process, with string streams in place of the console. It passes no
// level bounds, so a test that needs them calls RunSaveTool directly.
Run Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(SaveTool, ShowPrintsThePlayersRecordAsJson) {
    DataFolder folder;
    WriteBytes(folder.SaveFile(), Seed("peer-values.bcd"));
    auto run = Tool({"show"});
    ASSERT_EQ(run.code, kSaveToolDone) << run.err;
    // Both sides are parsed, so spacing and key order play no part in this comparison.
    EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(R"({
        "Version": 3, "IsFirstPlay": false, "LoopCount": 2, "CheckPointIndex": 4, "Coins": 1234,
        "UpgradeData": {"RefreshRateUpgradeAmount": 1, "MinionHealthUpgradeAmount": 2,
                        "MinionDamageUpgradeAmount": 3, "PlayerHealthUpgradeAmount": 2,
                        "PlayerDamageUpgradeAmount": 3}})"));
    // nlohmann::json sorts its keys, so the order of the fields can only be seen in the raw text.
    EXPECT_LT(run.out.find("\"Version\""), run.out.find("\"Coins\"")) << "fields in file order";

    // The record in the default place stays there. Its UpgradeData is an object, so a null here
    // shows that the named file was read instead.
    WriteBytes(folder.root / "other.bcd", Seed("peer-null-upgrades.bcd"));
    run = Tool({"show", (folder.root / "other.bcd").string()});
    ASSERT_EQ(run.code, kSaveToolDone) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["UpgradeData"].is_null());
}

// The record is shown as stored; what the game would play instead is said
// on the error stream, one line a field, and the exit code stays 0.
TEST(SaveTool, ShowFlagsTheValuesTheGameWouldNotPlayAsStored) {
    DataFolder folder;
    struct Case {
        // Key=Value arguments for write, which fills the record that show then reads.
        std::vector<std::string> values;
        // With {5, 3}, index 4 passes while 5 and 7 are both played as 3: the first number is the
        // limit, itself excluded, and the second is the index used instead. A negative index is
        // played as 0 even with empty bounds.
        PlayableBounds level;
        // The expected messages without their common prefix, in the order they are printed.
        std::vector<std::string> flags;
    } cases[] = {
        {{"CheckPointIndex=-1"}, {}, {"CheckPointIndex -1 is out of range; it is played as 0"}},
        {{"CheckPointIndex=7"}, {5, 3}, {"CheckPointIndex 7 is out of range; it is played as 3"}},
        {{"CheckPointIndex=5"}, {5, 3}, {"CheckPointIndex 5 is out of range; it is played as 3"}},
        {{"CheckPointIndex=4"}, {5, 3}, {}},
        {{"CheckPointIndex=7"}, {}, {}}, // no level known: nothing to hold it to
        {{"LoopCount=-2147483648", "PlayerDamageUpgradeAmount=-3"},
         {},
         {"LoopCount -2147483648 is out of range; it is played as 0",
          "PlayerDamageUpgradeAmount -3 is out of range; it is played as 0"}},
        {{"LoopCount=2147483647", "Coins=2147483647", "RefreshRateUpgradeAmount=2147483647"}, {5, 3}, {}},
    };
    // The cases share one file, which works because each write starts from a new record. If values
    // carried over, the PlayerDamageUpgradeAmount of -3 from the sixth case would be flagged in
    // the seventh, which expects no message.
    const std::string file = (folder.root / "record.bcd").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values[0]);
        std::vector<std::string> args = {"write", file};
        args.insert(args.end(), c.values.begin(), c.values.end());
        // write has to take values such as -1 as they are, or show would have nothing to flag.
        ASSERT_EQ(Tool(args).code, kSaveToolDone);
        std::ostringstream out, err;
        ASSERT_EQ(RunSaveTool({"show", file}, out, err, c.level), kSaveToolDone);
        std::string expected;
        for (const std::string& flag : c.flags)
            expected += "save show: The save record's " + flag + "\n";
        // The whole text is compared, so a case without flags demands an empty error stream.
        EXPECT_EQ(err.str(), expected);
        const auto stored = Nrbf::Restore(ReadBytes(file));
        ASSERT_TRUE(stored.data);
        // A show that printed the played value would fail here: a stored -1 must appear as -1, not
        // 0. Dumping and parsing the result of ToJson brings both sides to the same JSON type.
        EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::parse(ToJson(*stored.data).dump()))
            << "shown as stored";
    }
}

TEST(SaveTool, WriteStoresTheNamedValuesOverANewRecord) {
    DataFolder folder;
    auto file = folder.root / "qa" / "coins.bcd";
    // The folder is made first because write does not create it; a missing one ends in
    // kSaveToolWriteFailed, as the failure cases below check.
    std::filesystem::create_directories(file.parent_path());
    auto run = Tool({"write", file.string(), "Coins=5000", "IsFirstPlay=false",
                     "PlayerDamageUpgradeAmount=-3", "LoopCount=2147483647"});
    ASSERT_EQ(run.code, kSaveToolDone) << run.err;
    auto restored = Nrbf::Restore(ReadBytes(file));
    ASSERT_TRUE(restored.data) << restored.error;
    // Only one count is set, so the other four must match those of a fresh UpgradeData.
    auto counts = std::make_shared<Clutchbound::General::Data::Save::UpgradeData>();
    counts->SetPlayerDamageUpgradeAmount(-3);
    EXPECT_TRUE(restored.data->SameValues(UserData::FromFields(1, false, 2147483647, 0, 5000, counts)));

    // Written over the same file: Coins=5000 and the other earlier values must be gone, with
    // IsFirstPlay back to true. The comparison is of bytes, so the encoding must match Nrbf::Save
    // as well.
    ASSERT_EQ(Tool({"write", file.string(), "UpgradeData=null"}).code, kSaveToolDone);
    EXPECT_EQ(ReadBytes(file), Nrbf::Save(UserData::FromFields(1, true, 0, 0, 0, nullptr)));
}

TEST(SaveTool, ResetDeletesTheRecordAndThePreferences) {
    DataFolder folder;
    WriteBytes(folder.SaveFile(), Seed("peer-default.bcd"));
    // Set and saved before the reset, so that a missing key afterwards is the work of the reset.
    engine::Preferences::SetInt("Music", 1);
    engine::Preferences::Save();
    auto run = Tool({"reset"});
    EXPECT_EQ(run.code, kSaveToolDone) << run.err;
    EXPECT_FALSE(fs::exists(folder.SaveFile()));
    EXPECT_FALSE(engine::Preferences::HasKey("Music"));
    EXPECT_EQ(Tool({"reset"}).code, kSaveToolDone) << "nothing to delete is no failure";
}

TEST(SaveTool, DataDirNamesThePersistentFolder) {
    DataFolder folder;
    // The test puts no record in the default place, so show can find these coins only if the
    // option took effect. The option comes before the command.
    auto other = folder.root / "elsewhere";
    WriteBytes(other / "Brindlecap" / "data.bcd", Seed("peer-values.bcd"));
    auto run = Tool({"--data-dir", other.string(), "show"});
    ASSERT_EQ(run.code, kSaveToolDone) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["Coins"], 1234);
}

TEST(SaveTool, FailuresSayWhatIsWrongWithDistinctExitCodes) {
    DataFolder folder;
    // Nothing creates this file: show needs it missing, and the refused writes that name it must
    // leave it so.
    auto file = (folder.root / "x.bcd").string();
    auto broken = (folder.root / "broken.bcd").string();
    WriteBytes(broken, Seed("truncated.bcd"));
    auto empty = (folder.root / "empty.bcd").string();
    WriteBytes(empty, {});
    WriteBytes(file + ".keep", {}); // a file where a write needs a folder
    struct Case {
        std::vector<std::string> args;
        int code;
        // A fragment to be found anywhere in the error text, so the wording around it may change.
        std::string message;
    };
    // 2147483648 is one more than a 32-bit signed integer holds; the write test above stores
    // 2147483647. In the case that pairs UpgradeData=null with a count, the null is accepted
    // alone, so the tool must weigh the arguments together before it writes.
    const Case cases[] = {
        {{}, kSaveToolUsage, "usage: clutchbound save"},
        {{"load"}, kSaveToolUsage, "unknown command 'load'"},
        {{"show"}, kSaveToolNoFile, "no save file at " + folder.SaveFile().string()},
        {{"show", file}, kSaveToolNoFile, "no save file at"},
        {{"show", broken}, kSaveToolUnreadable, "is no save record: Unreadable save data: stream ends early"},
        {{"show", empty}, kSaveToolUnreadable, "is empty"},
        {{"show", file, file}, kSaveToolUsage, "at most one FILE"},
        {{"write"}, kSaveToolUsage, "needs a FILE"},
        {{"write", file, "Gems=4"}, kSaveToolUsage, "unknown key 'Gems' (keys: Version, IsFirstPlay,"},
        {{"write", file, "Coins"}, kSaveToolUsage, "'Coins' is not Key=Value"},
        {{"write", file, "Coins=lots"}, kSaveToolUsage, "bad value for Coins: 'lots' is not a whole number"},
        {{"write", file, "Coins=2147483648"}, kSaveToolUsage, "bad value for Coins: '2147483648'"},
        {{"write", file, "Coins=5x"}, kSaveToolUsage, "bad value for Coins"},
        {{"write", file, "Coins="}, kSaveToolUsage, "bad value for Coins"},
        {{"write", file, "IsFirstPlay=yes"}, kSaveToolUsage, "'yes' is not true or false"},
        {{"write", file, "UpgradeData={}"}, kSaveToolUsage, "only null"},
        {{"write", file, "UpgradeData=null", "MinionHealthUpgradeAmount=1"},
         kSaveToolUsage,
         "UpgradeData=null"},
        {{"write", file + ".keep/y.bcd"}, kSaveToolWriteFailed, "there is no folder " + file + ".keep"},
        {{"write", folder.root.string() + "/typo/y.bcd"}, kSaveToolWriteFailed, "there is no folder"},
        {{"reset", "now"}, kSaveToolUsage, "takes no arguments"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        auto run = Tool(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Failures keep the output stream empty, so a script that reads JSON from it never gets
        // half a record.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // One check after the loop covers the refused writes to this path, since any that got through
    // would have left the file behind.
    EXPECT_FALSE(fs::exists(file)) << "a refused write writes nothing";
}

} // namespace
