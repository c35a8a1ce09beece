/*
 * Feeds the battle lab argument lists and judges it by what comes back: an exit code, the text of
 * the output stream and the text of the error stream. RunLab captures all three in memory, so no
 * process is started. Good fights are JSON files kept in the test folder, and their printed result
 * is parsed before it is compared. Bad fights are written to a temporary folder, and there the
 * error text is what counts.
 */
#include "game/lab/BattleLab.h"

#include "engine/content/Paths.h"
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

struct LabRun {
    int code;
    std::string out, err;
};

// The asset root is set on each call, so a test does not depend on another having run first.
LabRun RunLab(const std::vector<std::string>& args) {
    engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    std::ostringstream out, err;
    int code = RunBattleLab(args, out, err);
    return {code, out.str(), err.str()};
}

// A file that cannot be opened gives empty text, which the JSON parser then rejects with an
// exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every fight under tests/game/battle_lab replays the run kept beside it.
TEST(BattleLab, EachFightReproducesItsExpectedRun) {
    const fs::path folder = fs::path(CLUTCHBOUND_TEST_DIR) / "game" / "battle_lab";
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // An expected run also has the extension .json, so the longer ending must be ruled out as
        // well.
        if (entry.path().extension() != ".json" || name.ends_with(".expected.json"))
            continue;
        SCOPED_TRACE(name);
        ++cases;
        fs::path expected = entry.path();
        // Only the last extension is replaced: two_blows_one_death.json becomes
        // two_blows_one_death.expected.json.
        expected.replace_extension(".expected.json");
        ASSERT_TRUE(fs::exists(expected)) << "no " << expected.filename();
        LabRun run = RunLab({entry.path().string()});
        EXPECT_EQ(run.code, 0) << run.err;
        // Both sides are parsed, so spacing and the order of keys do not matter, but each value
        // must be equal.
        EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(ReadAll(expected))) << run.out;
    }
    // An empty folder would otherwise pass without a single fight.
    EXPECT_GT(cases, 0);
}

TEST(BattleLab, TwoBlowsInOneFrameKillOnceAndTheCoinsDropOnce) {
    const fs::path file = fs::path(CLUTCHBOUND_TEST_DIR) / "game" / "battle_lab" / "two_blows_one_death.json";
    LabRun run = RunLab({file.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    auto result = nlohmann::json::parse(run.out);
    ASSERT_EQ(result["deaths"].size(), 1u);
    EXPECT_EQ(result["deaths"][0]["coins"], 4);
    // The last two blows landed in the frame of the death.
    auto& blows = result["blows"];
    // The size is unsigned, so with fewer than two blows the index below would wrap.
    ASSERT_GE(blows.size(), 2u);
    EXPECT_EQ(blows[blows.size() - 1]["time"], blows[blows.size() - 2]["time"]);
    EXPECT_EQ(blows.back()["time"], result["deaths"][0]["time"]);
}

TEST(BattleLab, BadInputIsRefusedWithALineNamingTheField) {
    const fs::path folder = testsupport::detail::MakeFolder("battle-lab");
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = folder / "case.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the lab reads it; each case overwrites the one before.
        std::ofstream(file) << c.text;
        LabRun run = RunLab({file.string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        // Exactly one line break means one problem gives one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A call without arguments has its own code, 2, apart from the 1 for bad input.
    EXPECT_EQ(RunLab({}).code, 2);
}

} // namespace
