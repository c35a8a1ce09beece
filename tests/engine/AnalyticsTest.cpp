#include "engine/services/Analytics.h"

#include "engine/base/Log.h"
#include "engine/services/Preferences.h"
#include "support/TempFolders.h"
#include "support/WriteFailure.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;

namespace {

struct AnalyticsFile : ::testing::Test {
    testsupport::TempDataFolder data;
    LogCapture log;
    // The recorded list is static and outlives each fixture, so events of an earlier test would
    // otherwise be counted in this one.
    AnalyticsFile() { Analytics::ClearRecorded(); }

    // A start on this settings file: recording is off, said once, and
    // nothing is written.
    void ExpectTheChoiceLost(const std::string& prefs) {
        data.Write("prefs.json", prefs);
        data.Restart();
        log.Clear();
        EXPECT_FALSE(Analytics::IsRecording());
        EXPECT_EQ(
            log.Count("The privacy choice could not be read; recording is off until the player turns it on"),
            1);
        Analytics::CustomEvent("wave_start", {{"wave", 1}});
        EXPECT_TRUE(Lines().empty());
    }

    // Every line of the file, parsed, without its time stamp.
    std::vector<json> Lines() {
        std::vector<json> out;
        std::ifstream in(data.File("analytics.jsonl"));
        // A file that does not exist gives no lines, so an empty result also covers the case where
        // nothing was ever written. A line that is not valid JSON throws and fails the test.
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line);
            // The time differs on every run: only its type is checked, then it is removed so that
            // whole lines can be compared.
            EXPECT_TRUE(j["utc"].is_string());
            j.erase("utc");
            out.push_back(j);
        }
        return out;
    }
};

TEST_F(AnalyticsFile, EachEventIsOneJsonLineAndOneRecordedEvent) {
    Analytics::GameStarted(0);
    Analytics::CustomEvent("wave_start", {{"wave", 1}, {"loop", 0}});
    Analytics::CustomEvent("mute_master");
    Analytics::GameFinished(false, 12, {{"time", 95}});

    // Level, score and completion stand beside the properties, not inside them, and an event
    // without properties still carries an empty object. Key order does not matter here.
    EXPECT_EQ(Lines(), (std::vector<json>{
                           {{"event", "game_started"}, {"level", 0}, {"properties", json::object()}},
                           {{"event", "wave_start"}, {"properties", {{"loop", 0}, {"wave", 1}}}},
                           {{"event", "mute_master"}, {"properties", json::object()}},
                           {{"event", "game_finished"},
                            {"level_completed", false},
                            {"score", 12.0},
                            {"properties", {{"time", 95}}}},
                       }));
    auto& recorded = Analytics::Recorded();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0].kind, AnalyticsEventKind::GameStarted);
    EXPECT_EQ(recorded[1],
              (AnalyticsEvent{AnalyticsEventKind::Custom, "wave_start", {{"wave", 1}, {"loop", 0}}}));
    EXPECT_EQ(recorded[3].kind, AnalyticsEventKind::GameFinished);
    EXPECT_EQ(recorded[3].score, 12.0f);
    EXPECT_EQ(recorded[3].properties.at("time"), 95);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsFile, NamesThatNeedEscapingStayOneValidLine) {
    // A raw line break in the name would split the event into two broken lines, so one parsed line
    // proves the escaping. The number is the smallest int, written as a subtraction because
    // 2147483648 does not fit an int.
    Analytics::CustomEvent("quote\" and\nnewline", {{"key\"", -2147483647 - 1}});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "quote\" and\nnewline");
    EXPECT_EQ(lines[0]["properties"]["key\""], -2147483647 - 1);
}

TEST_F(AnalyticsFile, WithRecordingOffNothingIsWrittenOrKeptAndTheChoiceLasts) {
    EXPECT_TRUE(Analytics::IsRecording()); // a new player records
    Analytics::CustomEvent("before");
    Analytics::SetRecording(false);
    Analytics::GameStarted(0);
    Analytics::CustomEvent("while_off", {{"x", 1}});
    Analytics::GameFinished(false, 3);
    // Only the event sent before the switch counts: the three sent while recording was off reach
    // neither the file nor the list.
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Analytics::Recorded().size(), 1u);
    data.Restart();
    EXPECT_FALSE(Analytics::IsRecording());
    Analytics::SetRecording(true);
    Analytics::CustomEvent("after");
    // The new event is added after the old line, so neither the restart nor the switch empties the
    // file.
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(AnalyticsFile, AnUnwritableFileWarnsOnceAndStillRecordsInMemory) {
    // A folder in the file's place makes opening it for writing fail, whatever rights the user
    // running the test has.
    std::filesystem::create_directories(data.File("analytics.jsonl"));
    Analytics::CustomEvent("a");
    Analytics::CustomEvent("b");
    // Two events, one warning: the comparison covers the whole log, so a repeat would fail.
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Could not write analytics to " + data.File("analytics.jsonl")});
    EXPECT_EQ(Analytics::Recorded().size(), 2u);
}

TEST_F(AnalyticsFile, AnEventWithoutANameIsDroppedWithAWarning) {
    Analytics::CustomEvent("");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"An analytics event without a name was dropped"});
    EXPECT_TRUE(Analytics::Recorded().empty());
    // The nameless event is dropped before the file is even created.
    EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl")));
}

TEST_F(AnalyticsFile, ThePrivacyStatementNamesTheRealFileAndTheSwitchState) {
    std::string on = Analytics::PrivacyStatement();
    EXPECT_NE(on.find(data.File("analytics.jsonl")), std::string::npos) << on;
    EXPECT_NE(on.find("Recording is on:"), std::string::npos);
    EXPECT_NE(on.find("nothing is sent anywhere"), std::string::npos);
    Analytics::SetRecording(false);
    EXPECT_NE(Analytics::PrivacyStatement().find("Recording is off:"), std::string::npos);
}

// The player switched recording off; then the preferences file broke, or
// holds the choice in a kind that cannot be read.
TEST_F(AnalyticsFile, AChoiceThatCannotBeReadKeepsRecordingOffUntilThePlayerTurnsItOn) {
    const std::string files[] = {"{\"Analytics.Recording\": 0, \"Sound", "[0]",
                                 "{\"Analytics.Recording\": \"no\"}", "{\"Analytics.Recording\": null}"};
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        ExpectTheChoiceLost(text);
        // The off is written down: the next start does not turn recording on again.
        data.Restart();
        EXPECT_FALSE(Analytics::IsRecording());
        EXPECT_TRUE(Analytics::SetRecording(true));
        data.Restart();
        EXPECT_TRUE(Analytics::IsRecording());
        std::filesystem::remove(data.File("analytics.jsonl"));
        Analytics::SetRecording(false);
    }
    // Nothing stored at all is a first start: recording is on, without a word.
    std::filesystem::remove(data.File("prefs.json"));
    data.Restart();
    log.Clear();
    EXPECT_TRUE(Analytics::IsRecording());
    EXPECT_TRUE(log.Lines().empty());
}

// A settings file that exists but does not hold the choice lost it: an
// emptied file, a misspelt key, or a number of the wrong kind. Recording
// stays off, says so once, and the off is written back, so that the next
// start is silent.
TEST_F(AnalyticsFile, ASettingsFileWithoutTheChoiceKeepsRecordingOffAndIsCorrected) {
    const std::string files[] = {"{}",
                                 R"({"Sound.MasterMuted": 1})",
                                 R"({"Analytics.Recordin": 1})",
                                 R"({"analytics.recording": 1})",
                                 R"({"Analytics.Recording": 0.0})",
                                 R"({"Analytics.Recording": 1.0})"};
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        ExpectTheChoiceLost(text);
        EXPECT_EQ(json::parse(std::ifstream(data.File("prefs.json")))["Analytics.Recording"], json(0));
        EXPECT_TRUE(
            json::parse(std::ifstream(data.File("prefs.json")))["Analytics.Recording"].is_number_integer());
        data.Restart();
        log.Clear();
        EXPECT_FALSE(Analytics::IsRecording());
        EXPECT_TRUE(log.Lines().empty()) << "the corrected value reads without a word";
    }
}

// A first start records, and keeps the default with the settings: muting
// the music later does not leave a file that reads as a lost choice.
TEST_F(AnalyticsFile, TheFirstStartsDefaultIsKeptWithTheOtherSettings) {
    EXPECT_TRUE(Analytics::IsRecording());
    Preferences::SetInt("Sound.MasterMuted", 1);
    ASSERT_TRUE(Preferences::Save());
    data.Restart();
    log.Clear();
    EXPECT_TRUE(Analytics::IsRecording());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsFile, AChoiceThatCannotBeSavedSaysSo) {
    // Stays in force until the end of the test. The return value tells whether the choice was
    // stored, while the choice itself takes effect either way.
    testsupport::WritesFail full;
    EXPECT_FALSE(Analytics::SetRecording(false));
    EXPECT_FALSE(Analytics::IsRecording()) << "it holds for this run";
}

TEST_F(AnalyticsFile, DeletingTheRecordedFileRemovesIt) {
    Analytics::CustomEvent("a");
    // Makes sure there was a file, as its absence afterwards would otherwise prove nothing.
    ASSERT_TRUE(std::filesystem::exists(data.File("analytics.jsonl")));
    EXPECT_TRUE(Analytics::DeleteRecordedFile());
    EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl")));
}

// The log is bounded: a full file becomes the one older copy and a new one
// begins, so the log never takes more than twice its bound.
TEST_F(AnalyticsFile, AFullLogBecomesTheOlderCopyAndANewOneBegins) {
    const std::string path = data.File("analytics.jsonl");
    {
        std::ofstream old(path + ".1");
        old << "the oldest\n";
        std::ofstream full(path);
        full << std::string(Analytics::kMaxFileBytes - 20, 'x') << "\n";
    }
    Analytics::CustomEvent("a");
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), Analytics::kMaxFileBytes - 19) << "the full one";
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["event"], "a");
    Analytics::CustomEvent("b");
    EXPECT_EQ(Lines().size(), 2u) << "a file with room is appended to";
}

// On a full disk the log gives the last space up to the save: after a write
// fails, nothing more is written this run, even once there is room again.
TEST_F(AnalyticsFile, AFailedWriteStopsTheLogForTheRun) {
    Analytics::CustomEvent("before");
    const auto size = std::filesystem::file_size(data.File("analytics.jsonl"));
    {
        testsupport::WritesFail full(size + 4); // the next line does not fit
        Analytics::CustomEvent("full");
    }
    Analytics::CustomEvent("after");
    Analytics::CustomEvent("later");
    EXPECT_LE(std::filesystem::file_size(data.File("analytics.jsonl")), size + 4);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(Analytics::Recorded().size(), 4u) << "memory keeps them all";
}

} // namespace
