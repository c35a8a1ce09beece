/*
 * Runs the battle lab inside the test process and judges it as a command line tool, by its exit
 * code, its output and its error text. RunLab hands the arguments to RunBattleLab through the
 * shared helper and returns all three in a LabRun. Good fights are read from the test folder and
 * either replayed against their kept runs or parsed as JSON for a closer look. Bad ones are
 * written to a temporary folder and must come back with code 1 and an error naming the file.
 */
#include "lab/BattleLab.h"

#include "lab/LabReplay.h"
#include "support/TempFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clutchbound::Gameplay::RunBattleLab;

using testsupport::LabRun;
using testsupport::ReadAll;

LabRun RunLab(const std::vector<std::string>& args) {
    return testsupport::RunLab(RunBattleLab, args);
}

// Every fight under tests/lab/battle_lab replays the run kept beside it.
TEST(BattleLab, EachFightReproducesItsExpectedRun) {
    testsupport::ExpectEveryCaseReplays(RunBattleLab, fs::path(CLUTCHBOUND_TEST_DIR) / "lab" / "battle_lab");
}

TEST(BattleLab, TwoBlowsInOneFrameKillOnceAndTheCoinsDropOnce) {
    const fs::path file = fs::path(CLUTCHBOUND_TEST_DIR) / "lab" / "battle_lab" / "two_blows_one_death.json";
    LabRun run = RunLab({file.string()});
    // Asserted before parsing, because a failed run may leave no output and parsing an empty text
    // throws.
    ASSERT_EQ(run.code, 0) << run.err;
    auto result = nlohmann::json::parse(run.out);
    ASSERT_EQ(result["deaths"].size(), 1u);
    EXPECT_EQ(result["deaths"][0]["coins"], 1);
    // The last two blows landed in the frame of the death.
    auto& blows = result["blows"];
    // Two blows are needed before the next line indexes size() - 2, which would wrap around on a
    // shorter list.
    ASSERT_GE(blows.size(), 2u);
    EXPECT_EQ(blows[blows.size() - 1]["time"], blows[blows.size() - 2]["time"]);
    EXPECT_EQ(blows.back()["time"], result["deaths"][0]["time"]);
}

TEST(BattleLab, BadInputIsRefusedWithALineNamingTheField) {
    const fs::path folder = testsupport::detail::MakeFolder("battle-lab");
    // Each case pairs a file's text with a fragment its error must contain. The bad time limit
    // case has two faults, a negative limit and no fighters, and expects the limit to be the one
    // named.
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    } cases[] = {
        {"unknown record",
         R"({"Fighters": [{"Record": "stage/minions/nobody", "Position": {"x": 0, "y": 0}}]})",
         "/Fighters/0/Record"},
        {"bad side",
         R"({"Fighters": [{"Record": "stage/minions/goblin", "Side": "Neutral", "Position": {"x": 0, "y": 0}}]})",
         "/Fighters/0/Side"},
        {"no position", R"({"Fighters": [{"Record": "stage/minions/goblin"}]})", "/Fighters/0"},
        {"nothing to fight", R"({"TimeLimit": 5})", "the lab needs fighters or waves"},
        {"bad time limit", R"({"TimeLimit": -1, "Fighters": []})", "/TimeLimit"},
        {"misspelt field", R"({"Fighter": []})", "Fighter"},
        {"not json", "{", "line"},
        // A name of another kind of record is the lab file's fault, not the named record's.
        {"record of another kind",
         R"({"Fighters": [{"Record": "effects/coin", "Position": {"x": 0, "y": 0}}]})",
         "/Fighters/0/Record: \"effects/coin\" does not read as a minion record "
         "(assets/data/effects/coin.json: /Faction: missing required field)"},
        {"wave record of another kind", R"({"Waves": [{"UnitGroups": [{"Minions": ["stage/king"]}]}]})",
         "/Waves/0/UnitGroups/0/Minions/0: \"stage/king\" does not read as a minion record"},
        {"number past a double", R"({"TimeLimit": 1e400, "Fighters": []})",
         "/TimeLimit: number 1e400 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = folder / "case.json";
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the lab reads it. Each case overwrites the one before.
        std::ofstream(file) << c.text;
        LabRun run = RunLab({file.string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(file.string() + ": "), std::string::npos)
            << "names the lab's file: " << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        // Exactly one line break means the whole complaint fits on one line, however deep the
        // fault lies.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // 10,000 fighters took 2 GB: a lab places at most 1,000.
    std::string many = R"({"Fighters": [)";
    // 1001 is the first count past the limit. The comma is left out before the first fighter to
    // keep the JSON valid, so the refusal can only be about the number.
    for (int i = 0; i < 1001; ++i)
        many += std::string(i ? ", " : "") +
                R"({"Record": "stage/minions/goblin", "Position": {"x": 0, "y": 0}})";
    fs::path file = folder / "many.json";
    std::ofstream(file) << many << "]}";
    LabRun run = RunLab({file.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(file.string() + ": /Fighters: holds 1001 fighters; a lab places at most 1000"),
              std::string::npos)
        << run.err;
    // A call without a file gives 2, apart from the 1 of a file that was refused.
    EXPECT_EQ(RunLab({}).code, 2);
}

} // namespace
