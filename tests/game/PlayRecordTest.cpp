// The record of a play: what the recorder counts while the real game scene
// runs, what the game-over panel shows, how the file is kept beside the save
// (whose bytes it never touches), and `stats show`.
#include "GameSceneFixture.h"
#include "engine/scene/Time.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/PlayStats.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/Player.h"
#include "game/stage/StageManager.h"
#include "game/ui/GamePanels.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/PlayStatsTable.h"
#include "game/ui/PlayTotals.h"
#include "support/OtherProgram.h"

#include <fstream>
#include <sstream>

namespace {

using namespace Clutchbound::Gameplay;

std::vector<std::string> Aside(const testsupport::TempDataFolder& data) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("stats.json.broken-", 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlayRecordTest : public testsupport::GameSceneFixture {
protected:
    ~PlayRecordTest() override { engine::Time::SetTimeScale(1); }

    PlayRecorder& Recorder() { return *parts.Record; }
    // Completes one weak nest: three weak eggs beside one.
    void CompleteAWeakNest() {
        const int before = Recorder().Play().NestsCompleted;
        Refill(0, {Weak(), Weak(), Weak()});
        Refill(1, {Weak()});
        DragToTile(1, 1, 0);
        DragToTile(0, 0, 0);
        ASSERT_TRUE(run.Until([&] { return Recorder().Play().NestsCompleted == before + 1; }, 300));
    }
    // The king falls; the game-over panel is open once the slow end has run.
    void KingFalls() {
        Player* king = parts.Stage.King;
        ASSERT_TRUE(run.Until([&] { return king->Config() != nullptr; }, 60));
        king->TakeDamage(1000000);
        ASSERT_TRUE(run.Until([&] { return parts.UI->GameOverPanel()->GetGameObject().ActiveSelf(); }, 400));
        run.Frames(30);
    }
    std::string Shown(PlayStatsTable::Row row) {
        auto* table = parts.UI->GameOverPanel()->GetComponent<PlayStatsTable>();
        return table && table->ValueText(row) ? table->ValueText(row)->GetText() : "<none>";
    }
    bool MarkShown() {
        auto* table = parts.UI->GameOverPanel()->GetComponent<PlayStatsTable>();
        return table && table->NewBestMark() && table->NewBestMark()->ActiveSelf();
    }
};

TEST_F(PlayRecordTest, APlayCountsWhatHappenedAndTheGameOverPanelShowsIt) {
    Start(3, 1);
    const std::string saveBefore = ReadAll(Brindlecap::BCLocalDataManager::LocalDataManager::FilePath());
    CompleteAWeakNest();
    // The first wave's enemies fall to the king and the ally.
    ASSERT_TRUE(run.Until([&] { return Recorder().Play().WavesCleared == 1; }, 60 * 120));
    const PlayNumbers& play = Recorder().Play();
    EXPECT_EQ(play.NestsCompleted, 1);
    EXPECT_EQ(play.AlliesSummoned, (std::map<std::string, int>{{"weak", 1}}));
    EXPECT_GT(play.EnemiesDefeated, 0);
    EXPECT_GT(play.CoinsEarned, 0);
    EXPECT_EQ(play.BestWave, 1);
    EXPECT_GE(play.BestCombo, 1);
    // A cleared wave is written at once: a kill now loses nothing before it.
    PlayStats written = PlayStats::Load();
    EXPECT_EQ(written.Plays, 1);
    EXPECT_EQ(written.Last.WavesCleared, 1);
    EXPECT_EQ(written.Last.EnemiesDefeated, play.EnemiesDefeated);

    // Every coin the kills gave, then one upgrade bought with them.
    auto* upgrades = UpgradeManager::Instance();
    parts.LocalData->UserData()->GainCoins(
        upgrades->GetUpgradeCost(UpgradeManager::UpgradeType::RefreshRate));
    const int coins = Recorder().Play().CoinsEarned;
    ASSERT_TRUE(upgrades->TryUpgrade(UpgradeManager::UpgradeType::RefreshRate));
    EXPECT_EQ(Recorder().Play().UpgradesBought, 1);
    EXPECT_EQ(Recorder().Play().CoinsEarned, coins); // a purchase earns nothing

    KingFalls();
    const double seconds = Recorder().Play().SecondsPlayed;
    EXPECT_GT(seconds, 1);
    EXPECT_EQ(Shown(PlayStatsTable::BestWave), "1");
    EXPECT_EQ(Shown(PlayStatsTable::WavesCleared), "1");
    EXPECT_EQ(Shown(PlayStatsTable::Allies), "1");
    EXPECT_EQ(Shown(PlayStatsTable::AlliesByKind), "weak 1");
    EXPECT_EQ(Shown(PlayStatsTable::Enemies), std::to_string(play.EnemiesDefeated));
    EXPECT_EQ(Shown(PlayStatsTable::Coins), std::to_string(play.CoinsEarned));
    EXPECT_EQ(Shown(PlayStatsTable::Upgrades), "1");
    EXPECT_EQ(Shown(PlayStatsTable::Nests), "1");
    EXPECT_EQ(Shown(PlayStatsTable::TimePlayed), PlayTime(seconds));
    EXPECT_TRUE(MarkShown()) << "the first play's wave is a new best";
    // The ended play counts no more: the clock stopped with it.
    run.Frames(120);
    EXPECT_EQ(Recorder().Play().SecondsPlayed, seconds);
    written = PlayStats::Load();
    EXPECT_EQ(written.Last, Recorder().Play());
    EXPECT_EQ(written.Totals, Recorder().Play());
    // The save file is the game's alone: the purchase changed it, the record did not.
    EXPECT_NE(ReadAll(Brindlecap::BCLocalDataManager::LocalDataManager::FilePath()), saveBefore);
    EXPECT_TRUE(std::filesystem::exists(data.File("stats.json")));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << testing::PrintToString(log.Texts());
}

TEST_F(PlayRecordTest, OnlyAWaveBeyondTheBestBeforeIsMarkedAndTheTotalsAddUp) {
    PlayStats earlier;
    earlier.Plays = 3;
    earlier.Totals.BestWave = 7;
    earlier.Totals.NestsCompleted = 40;
    earlier.Totals.BestCombo = 9;
    earlier.Totals.AlliesSummoned = {{"strong", 4}};
    earlier.Totals.SecondsPlayed = 100;
    ASSERT_TRUE(earlier.Save());
    Start(3, 1);
    CompleteAWeakNest();
    ASSERT_TRUE(run.Until([&] { return Recorder().Play().BestWave == 1; }, 120));
    KingFalls();
    EXPECT_FALSE(MarkShown());
    EXPECT_FALSE(Recorder().IsNewBestWave());
    PlayStats now = PlayStats::Load();
    EXPECT_EQ(now.Plays, 4);
    EXPECT_EQ(now.Totals.BestWave, 7);
    EXPECT_EQ(now.Totals.BestCombo, 9);
    EXPECT_EQ(now.Totals.NestsCompleted, 41);
    EXPECT_EQ(now.Totals.AlliesSummoned, (std::map<std::string, int>{{"strong", 4}, {"weak", 1}}));
    EXPECT_NEAR(now.Totals.SecondsPlayed, 100 + Recorder().Play().SecondsPlayed, 1e-3);
    EXPECT_EQ(now.Last, Recorder().Play());
}

// A second game on a folder that another game holds plays on a copy and
// saves nothing there: its play record is not written either.
TEST_F(PlayRecordTest, AGameOnAFolderAnotherGameHoldsWritesNoRecord) {
    LaterPlayRecord();
    testsupport::OtherProgram other(data.File("Brindlecap"));
    ASSERT_TRUE(other.held);
    Start(3, 1);
    CompleteAWeakNest();
    KingFalls();
    EXPECT_EQ(Shown(PlayStatsTable::Nests), "1"); // counted and shown all the same
    EXPECT_FALSE(std::filesystem::exists(data.File("stats.json")));
}

// A file that is not a play record is kept aside with one warning, and the
// record starts empty; `stats show` says so and leaves it where it is.
TEST(PlayStatsFile, AnUnreadableRecordIsKeptAsideAndShowRefusesIt) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"{not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"version": 2, "plays": 1})", "/version: not 1"},
        {R"({"version": 1, "plays": -1})", "/plays: not a count (-1)"},
        {R"({"version": 1, "totals": {"coins_earned": 1.5}})", "/totals/coins_earned: not a count (1.5)"},
        {R"({"version": 1, "totals": {"allies_summoned": [1]}})", "/totals/allies_summoned: not an object"},
        {R"({"version": 1, "last_play": {"seconds_played": -3}})",
         "/last_play/seconds_played: not a time (-3)"},
    };
    for (const Case& c : cases) {
        testsupport::TempDataFolder data;
        data.Write("stats.json", c.text);
        std::ostringstream out, err;
        EXPECT_EQ(RunStatsTool({"show"}, out, err), 4) << c.text;
        EXPECT_EQ(err.str(), "Play record " + data.File("stats.json") + " is unreadable: " + c.why + "\n");
        EXPECT_EQ(ReadAll(data.File("stats.json")), c.text) << "show changes nothing";

        engine::LogCapture log;
        EXPECT_EQ(PlayStats::Load(), PlayStats{}) << c.text;
        EXPECT_FALSE(std::filesystem::exists(data.File("stats.json")));
        ASSERT_EQ(Aside(data).size(), 1u) << c.text;
        auto warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("(") + c.why + ")"), std::string::npos) << warnings[0];
    }
}

TEST(PlayStatsFile, ARecordReadsBackAsWrittenAndShowPrintsIt) {
    testsupport::TempDataFolder data;
    std::ostringstream none, err;
    EXPECT_EQ(RunStatsTool({"show"}, none, err), 0);
    EXPECT_NE(none.str().find("(no play yet)"), std::string::npos) << none.str();

    PlayStats stats;
    stats.Plays = 2;
    stats.Last.AlliesSummoned = {{"weak", 3}, {"strong", 1}};
    stats.Last.WavesCleared = 4;
    stats.Last.BestWave = 5;
    stats.Last.SecondsPlayed = 65.25;
    stats.Totals = stats.Last;
    stats.Totals.Add(stats.Last);
    ASSERT_TRUE(stats.Save());
    EXPECT_EQ(PlayStats::Load(), stats);
    EXPECT_EQ(stats.Totals.WavesCleared, 8);
    EXPECT_EQ(stats.Totals.BestWave, 5); // the best of the two, not their sum

    std::ostringstream out;
    EXPECT_EQ(RunStatsTool({"show"}, out, err), 0);
    EXPECT_NE(out.str().find("Best wave ever reached: 5\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("allies summoned   8 (strong 2, weak 6)\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("time played       2:10\n"), std::string::npos) << out.str();
    std::ostringstream bad, badErr;
    EXPECT_EQ(RunStatsTool({"erase"}, bad, badErr), 2);
    EXPECT_NE(badErr.str().find("stats: unknown command 'erase'"), std::string::npos);
}

TEST(PlayStatsText, TheTimesAndTheKindsReadAsAPlayerReadsThem) {
    EXPECT_EQ(PlayTime(0), "0:00");
    EXPECT_EQ(PlayTime(59.99), "0:59"); // play times truncate
    EXPECT_EQ(PlayTime(3725), "1:02:05");
    PlayNumbers play;
    EXPECT_EQ(AlliesByKindText(play), "none");
    play.AlliesSummoned = {{"strong", 1}, {"normal", 0}, {"weak", 3}, {"golden", 2}};
    EXPECT_EQ(AlliesByKindText(play), "weak 3 \u00b7 strong 1 \u00b7 golden 2");
    // Counts stop at the largest int instead of running over.
    PlayNumbers big;
    big.CoinsEarned = INT32_MAX - 1;
    PlayNumbers more;
    more.CoinsEarned = 5;
    big.Add(more);
    EXPECT_EQ(big.CoinsEarned, INT32_MAX);
}

} // namespace
