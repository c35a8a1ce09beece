/*
 * Calls the board lab as a function with an argument list and checks the exit code, output text
 * and error text it hands back. Recorded cases are replayed against their stored results, while
 * the other tests write small JSON inputs into a numbered folder under the process's temporary
 * root and pass the path in. The tests pin three exit codes: 0 for a run that was carried out, 1
 * for input that is refused or can't be opened, and 2 for wrong arguments.
 */
#include "lab/BoardLab.h"

#include "lab/LabReplay.h"
#include "support/TempFolders.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clutchbound::Gameplay::RunBoardLab;

using testsupport::LabRun;
using testsupport::ReadAll;

// Binds the shared runner to the board lab, so a test passes only the arguments. The shared runner
// also sets the asset root before each run, so no test depends on a root left by an earlier one.
LabRun RunLab(const std::vector<std::string>& args) {
    return testsupport::RunLab(RunBoardLab, args);
}

// Every case under tests/lab/board_lab reproduces the run kept beside it.
TEST(BoardLab, EachCaseReproducesItsExpectedRun) {
    // Results are compared as parsed JSON, so whitespace and the order of object keys don't
    // matter, but the order of array elements does.
    testsupport::ExpectEveryCaseReplays(RunBoardLab, fs::path(CLUTCHBOUND_TEST_DIR) / "lab" / "board_lab");
}

TEST(BoardLab, BadInputIsRefusedWithALineNamingTheField) {
    // Each text holds one fault, and the expected line locates it by a path whose array positions
    // count from zero: in Eggs ["A", "Q"] the unknown kind is /Drops/0/Eggs/1. Limits are probed
    // from outside, as with x = 2 on a grid 2 wide, whose last column is 1.
    struct Case {
        const char* what;
        const char* text;
        const char* line; // the part of the error line that names the field and the fault
    } cases[] = {
        {"missing size", R"({"Drops": []})", "/Size: missing required field"},
        {"size of the wrong type", R"({"Size": {"x": "five", "y": 1}})", "/Size/x: expected an integer"},
        {"empty grid", R"({"Size": {"x": 0, "y": 1}})", "/Size: needs at least one column and one row"},
        {"misspelt field", R"({"Size": {"x": 1, "y": 1}, "Drop": []})", "/Drop: unknown field"},
        {"unknown kind",
         R"({"Size": {"x": 2, "y": 1}, "Kinds": ["A"], "Drops": [{"Tile": {"x": 0, "y": 0}, "Eggs": ["A", "Q"]}]})",
         "/Drops/0/Eggs/1: no kind is named \"Q\"; the kinds are A"},
        {"game kind misspelt",
         R"({"Size": {"x": 1, "y": 1}, "Nests": [{"Tile": {"x": 0, "y": 0}, "Eggs": ["wek"]}]})",
         "/Nests/0/Eggs/0: no kind is named \"wek\"; the kinds are weak, normal, strong"},
        {"tile outside", R"({"Size": {"x": 2, "y": 1}, "Drops": [{"Tile": {"x": 2, "y": 0}, "Eggs": []}]})",
         "/Drops/0/Tile: (2, 0) is outside the 2 x 1 grid"},
        {"two nests on a tile",
         R"({"Size": {"x": 2, "y": 1}, "Nests": [{"Tile": {"x": 1, "y": 0}, "Eggs": []}, {"Tile": {"x": 1, "y": 0}, "Eggs": []}]})",
         "/Nests/1/Tile: Tile (1, 0) already has a nest"},
        {"five eggs",
         R"({"Size": {"x": 1, "y": 1}, "Kinds": ["A"], "Drops": [{"Tile": {"x": 0, "y": 0}, "Eggs": ["A", "A", "A", "A", "A"]}]})",
         "/Drops/0/Eggs: a nest holds at most 4 eggs, found 5"},
        {"kind twice", R"({"Size": {"x": 1, "y": 1}, "Kinds": ["A", "A"]})",
         "/Kinds/1: the kind \"A\" is listed twice"},
        {"eggs and cells",
         R"({"Size": {"x": 1, "y": 1}, "Drops": [{"Tile": {"x": 0, "y": 0}, "Eggs": [], "Cells": []}]})",
         "/Drops/0: a drop names its Eggs (one nest) or its Cells (a group of nests), not both"},
        {"empty group", R"({"Size": {"x": 1, "y": 1}, "Drops": [{"Tile": {"x": 0, "y": 0}, "Cells": []}]})",
         "/Drops/0/Cells: a group holds at least one nest"},
        {"a cell twice",
         R"({"Size": {"x": 2, "y": 1}, "Drops": [{"Tile": {"x": 0, "y": 0}, "Cells": [{"Cell": {"x": 1, "y": 0}, "Eggs": []}, {"Cell": {"x": 1, "y": 0}, "Eggs": []}]}]})",
         "/Drops/0/Cells/1/Cell: the cell is given twice"},
        {"unknown kind in a group",
         R"({"Size": {"x": 2, "y": 1}, "Kinds": ["A"], "Drops": [{"Tile": {"x": 0, "y": 0}, "Cells": [{"Cell": {"x": 0, "y": 0}, "Eggs": ["Q"]}]}]})",
         "/Drops/0/Cells/0/Eggs/0: no kind is named \"Q\""},
        {"not JSON", R"({"Size": )", "line 1, column"},
        // Sizes past what a board can be: 1000 x 1000 took 3.9 GB and larger ones crashed.
        {"board too large", R"({"Size": {"x": 1000, "y": 1000}})",
         "/Size: a board has at most 16 columns and 16 rows, found 1000 x 1000"},
        {"board too wide", R"({"Size": {"x": 2147483647, "y": 1}})",
         "/Size: a board has at most 16 columns and 16 rows, found 2147483647 x 1"},
        {"cell past the largest board",
         R"({"Size": {"x": 2, "y": 1}, "Drops": [{"Tile": {"x": 0, "y": 0}, "Cells": [{"Cell": {"x": 0, "y": 100000}, "Eggs": []}]}]})",
         "/Drops/0/Cells/0/Cell: a cell is inside a board's largest size, 16 x 16"},
        {"number past a double", R"({"Size": {"x": 2, "y": 1e400}})",
         "/Size/y: number 1e400 is out of range"},
        {"seed past a long long", R"({"Size": {"x": 2, "y": 1}, "Seed": 18446744073709551615})",
         "/Seed: integer 18446744073709551615 is out of range"},
    };
    const fs::path folder = testsupport::detail::MakeFolder("board-lab");
    fs::create_directories(folder);
    for (const Case& c : cases) {
        // Names the case in any failure below; the checks are EXPECTs, so one bad case doesn't
        // hide the ones after it.
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "case.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the lab reads it. Opening also truncates, so nothing of the previous case remains.
        std::ofstream(file) << c.text;
        LabRun run = RunLab({file.string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.empty());
        // The path and the fault are looked for separately, so other text may stand between them.
        EXPECT_NE(run.err.find(file.string() + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
        // Exactly one newline means the lab reports a single fault on a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Too many drops, too many kinds: refused before any is built.
    std::string drops = R"({"Size": {"x": 1, "y": 1}, "Drops": [)";
    // 1001 is one past the limit of 1000. The array and the object stay open here; the closing
    // "]}" is added in the loop below.
    for (int i = 0; i < 1001; ++i)
        drops += std::string(i ? ", " : "") + R"({"Tile": {"x": 0, "y": 0}, "Eggs": []})";
    std::string kinds = R"({"Size": {"x": 1, "y": 1}, "Kinds": [)";
    // The names K0 to K64 are all different, so the refusal can't come from the check for a kind
    // listed twice.
    for (int i = 0; i < 65; ++i)
        kinds += std::string(i ? ", " : "") + "\"K" + std::to_string(i) + "\"";
    for (const auto& [text, line] :
         {std::pair{drops + "]}", std::string("/Drops: a lab has at most 1000 drops, found 1001")},
          std::pair{kinds + "]}", std::string("/Kinds: a lab has at most 64 kinds, found 65")}}) {
        const fs::path file = folder / "many.json";
        std::ofstream(file) << text;
        LabRun run = RunLab({file.string()});
        EXPECT_EQ(run.code, 1);
        // Stricter than the table's check: the fault must follow the path directly.
        EXPECT_NE(run.err.find(file.string() + ": " + line), std::string::npos) << run.err;
    }
    // The folder is new for this test and nothing writes absent.json into it, so opening it must
    // fail.
    LabRun missing = RunLab({(folder / "absent.json").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("absent.json"), std::string::npos) << missing.err;
}

TEST(BoardLab, WrongUsageIsAnswered) {
    // The first list spells out its type because the loop deduces the element type from it; the
    // bare braces after it have none to offer.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"a.json", "b.json"}, {"--bogus"}}) {
        LabRun run = RunLab(args);
        EXPECT_EQ(run.code, 2);
        // Compares the whole text, so any extra message, such as one about a.json not existing,
        // would fail the test.
        EXPECT_EQ(run.err, "usage: clutchbound board-lab FILE.json\n");
    }
}

TEST(BoardLab, ADropOnAnOccupiedTileIsReportedAsNotPlaced) {
    const fs::path file = fs::path(testsupport::detail::MakeFolder("board-lab")) / "occupied.json";
    std::ofstream(file) << R"({"Size": {"x": 1, "y": 1}, "Kinds": ["A"],
        "Nests": [{"Tile": {"x": 0, "y": 0}, "Eggs": ["A"]}],
        "Drops": [{"Tile": {"x": 0, "y": 0}, "Eggs": ["A"]}]})";
    LabRun run = RunLab({file.string()});
    // A drop that can't be placed is a result and not an error, hence code 0. The ASSERT ends the
    // test here on failure, before empty output could make the parse throw.
    ASSERT_EQ(run.code, 0) << run.err;
    nlohmann::json result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["drops"][0]["placed"], false);
    // The nest keeps its one egg and three empty slots, so the drop neither replaced it nor added
    // its own A. The j delimiter is needed because the tile name ends in a parenthesis followed by
    // a quote, which would close a plain raw string.
    EXPECT_EQ(result["board"],
              nlohmann::json::parse(R"j([{"tile": "Tile (0, 0)", "slots": ["A", null, null, null]}])j"));
}

} // namespace
