/*
 * Loads the board and scene content from JSON records and checks both the good result and the
 * refusals. Each case works on a private copy of the asset folder, with the engine's asset root
 * pointed at that copy. The refusal cases damage one record on disk, clear the captured log, load
 * again and expect no content and a single error line. Damage stays on disk until undone, so the
 * loops put the records back between entries.
 */
#include "scenes/BoardContent.h"

#include "engine/base/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Paths.h"
#include "game/board/SortContainer.h"
#include "scenes/GameScene.h"
#include "support/TempFolders.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clutchbound::Gameplay::BoardContent;

// A copy of the game's assets whose board records a case may change.
struct BoardRecords : ::testing::Test {
    // A folder of this test process's own: ctest runs cases in parallel processes.
    fs::path root = fs::path(testsupport::detail::MakeFolder("board-content-assets"));
    // Built before the constructor body runs, so it already exists during the rescan there. Cases
    // that count errors therefore call Clear just before the load they judge.
    engine::LogCapture log;

    // The copy has to be complete before the root moves to it, and the rescan comes last so that
    // the database looks at the copy and not at the shipped assets.
    BoardRecords() {
        fs::copy(CLUTCHBOUND_ASSET_DIR, root, fs::copy_options::recursive);
        engine::Paths::SetAssetRoot(root.string());
        engine::AssetDatabase::Rescan();
    }
    // The asset root is shared by the whole process, so it goes back to the shipped folder,
    // followed by a rescan, before another test runs.
    ~BoardRecords() override {
        engine::Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        engine::AssetDatabase::Rescan();
    }
    // Rewrites one record in place. Change("group", edit, "groups") edits data/groups/group.json
    // under the copied root; without a folder the record is taken from data/board.
    void Change(const std::string& record, const std::function<void(nlohmann::json&)>& edit,
                const std::string& folder = "board") {
        const fs::path file = root / "data" / folder / (record + ".json");
        // A misspelt record name gives a stream with nothing to read, and parse throws on that, so
        // the case fails here instead of writing a new file.
        nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
        edit(json);
        // The temporary stream closes at the end of this statement, so the load that follows reads
        // the whole text.
        std::ofstream(file) << json.dump(2);
    }
};

TEST_F(BoardRecords, TheGameBoardHasThreeKindsAndAFiveBySixGrid) {
    auto content = BoardContent::Load();
    // ASSERT and not EXPECT: the lines below dereference the optional.
    ASSERT_TRUE(content.has_value()) << ::testing::PrintToString(log.Texts());
    ASSERT_EQ(content->Kinds().size(), 3u);
    EXPECT_EQ(content->Kinds()[0]->Name(), "weak");
    EXPECT_EQ(content->Kinds()[1]->Name(), "normal");
    EXPECT_EQ(content->Kinds()[2]->Name(), "strong");
    // Lookup by name gives the very object held in the list, not a copy, and an unknown name gives
    // null.
    EXPECT_EQ(content->Kind("strong"), content->Kinds()[2].get());
    EXPECT_EQ(content->Kind("mighty"), nullptr);
    EXPECT_EQ(content->Grid().Size, (engine::Vector2Int{5, 6}));
    EXPECT_EQ(content->Grid().Tile.Size, (engine::Vector2{1, 1}));
    EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
}

// The expected lines are prefixes of the logged ones. The second entry stops after "/Tile:",
// leaving the rest of the wording free.
TEST_F(BoardRecords, AFaultyRecordIsRefusedWithOneLineNamingTheFileAndField) {
    struct Case {
        const char* record;
        std::function<void(nlohmann::json&)> edit;
        const char* line;
    } cases[] = {
        {"grid",
         [](nlohmann::json& j) {
             // A width of 2 leaves columns 0 and 1 only, so tile (2, 2), which the tutorial needs,
             // would not exist.
             j["Size"] = {{"x", 2}, {"y", 6}};
         },
         "assets/data/board/grid.json: /Size: the first-play tutorial needs tiles (0, 2), (1, 2) and (2, 2)"},
        {"grid", [](nlohmann::json& j) { j["Tile"] = "board/tiles"; }, "assets/data/board/grid.json: /Tile:"},
        {"egg_kinds", [](nlohmann::json& j) { j["Kinds"][2]["Name"] = "weak"; },
         "assets/data/board/egg_kinds.json: /Kinds/2/Name: another kind already has this name"},
        {"nest", [](nlohmann::json& j) { j["Slots"].erase(3); },
         "assets/data/board/nest.json: /Slots: a nest has exactly 4 slots, found 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Undoes the previous entry's damage; otherwise the two grid entries would add up and the
        // wrong fault might be reported. The overwrite option is needed because the files are
        // already there.
        fs::copy(fs::path(CLUTCHBOUND_ASSET_DIR) / "data" / "board", root / "data" / "board",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        Change(c.record, c.edit);
        log.Clear();
        EXPECT_FALSE(BoardContent::Load().has_value());
        ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << ::testing::PrintToString(log.Texts());
        // rfind with position 0 can only match at the very start, so a result of 0 means that the
        // line begins with the expected text.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error)[0].rfind(c.line, 0), 0u)
            << log.Texts(engine::LogLevel::Error)[0];
    }
}

// These records are read through the scene's content and not through BoardContent, so the group
// faults must make that larger load fail.
TEST_F(BoardRecords, AGroupRecordWithNegativeOrNoLuckOrANegativeCooldownIsRefused) {
    struct Case {
        std::function<void(nlohmann::json&)> edit;
        const char* problem;
    } cases[] = {
        {[](nlohmann::json& j) { j["StrongElementLuckWeight"] = -1; }, "luck weights must not be negative"},
        {[](nlohmann::json& j) {
             // Each zero passes the rule against negative weights, so this entry reaches the
             // separate rule that at least one weight is positive.
             j["WeakElementLuckWeight"] = 0;
             j["NormalElementLuckWeight"] = 0;
             j["StrongElementLuckWeight"] = 0;
         },
         "at least one luck weight must be positive"},
        {[](nlohmann::json& j) { j["RefreshCooldown"] = -2; }, "/RefreshCooldown: must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        fs::copy(fs::path(CLUTCHBOUND_ASSET_DIR) / "data" / "groups", root / "data" / "groups",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        Change("group", c.edit, "groups");
        log.Clear();
        EXPECT_FALSE(Clutchbound::General::GameScene::Content::Load().has_value());
        ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << ::testing::PrintToString(log.Texts());
        const std::string line = log.Texts(engine::LogLevel::Error)[0];
        EXPECT_EQ(line.rfind("assets/data/groups/group.json: ", 0), 0u) << line;
        // The file must open the line, but the problem may stand anywhere after it, since the luck
        // entries do not say which field is named.
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

} // namespace

namespace {

// A record naming another of the wrong kind was blamed on the record it
// names ("effects/coin.json: /Faction: missing required field" for an egg
// kind naming effects/coin as its ally): the naming file's field is at
// fault, and the named file's own line follows.
TEST_F(BoardRecords, ANameOfTheWrongKindIsToldAsTheFaultOfTheFieldNamingIt) {
    struct Case {
        const char* record; // under data/
        const char* pointer;
        const char* name;
        const char* line; // the start of the one error line
    } cases[] = {
        {"board/egg_kinds", "/Kinds/1/Minion", "effects/coin",
         "assets/data/board/egg_kinds.json: /Kinds/1/Minion: \"effects/coin\" does not read as a minion "
         "record "
         "(assets/data/effects/coin.json: /Faction: missing required field)"},
        {"board/grid", "/Tile", "board/nest",
         "assets/data/board/grid.json: /Tile: \"board/nest\" does not read as a tile record "
         "(assets/data/board/nest.json: "},
        {"groups/layout", "/Groups/2/Config", "effects/coin",
         "assets/data/groups/layout.json: /Groups/2/Config: \"effects/coin\" does not read as a container "
         "group "
         "record (assets/data/effects/coin.json: "},
        {"groups/group", "/SortContainer", "board/tile",
         "assets/data/groups/group.json: /SortContainer: \"board/tile\" does not read as a nest record "
         "(assets/data/board/tile.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const fs::path file = root / "data" / (std::string(c.record) + ".json");
        // Keeps the raw text, so the record can be put back exactly and not as reformatted JSON.
        // The input stream closes when the lambda returns, before the file is truncated for
        // writing.
        const std::string original = [&] {
            std::ifstream in(file);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        nlohmann::json json = nlohmann::json::parse(original);
        // The pointer walks into the parsed record: "/Kinds/1/Minion" is the Minion field of the
        // second kind, as indices start at 0.
        json[nlohmann::json::json_pointer(c.pointer)] = c.name;
        std::ofstream(file, std::ios::trunc) << json.dump(2);
        log.Clear();
        EXPECT_FALSE(Clutchbound::General::GameScene::Content::Load());
        const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Compares only as many characters as the entry gives, so entries ending in "nest.json: "
        // accept whatever fault the named file reports.
        EXPECT_EQ(errors[0].substr(0, std::string(c.line).size()), c.line) << errors[0];
        std::ofstream(file, std::ios::trunc) << original;
    }
}

} // namespace
