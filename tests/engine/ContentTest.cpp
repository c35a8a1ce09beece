/*
 * Checks how JSON files under an asset root become typed C++ records, and how asset names resolve
 * to files. Sample types describe their own fields through a RecordReader. LoadRecord takes the
 * path from file to record and turns a failure into one logged error and an empty result, whereas
 * RecordDocument::Parse with As or Required throws ContentError to its caller. Sprite and sound
 * fields are checked against the index in AssetDatabase, which follows the current asset root. The
 * tests therefore set up a temporary root and write its files before the first lookup, since a
 * file added later stays unseen until Rescan.
 */
#include "engine/content/Content.h"

#include "engine/base/Log.h"
#include "engine/content/AssetDatabase.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

enum class Kind { Weak, Normal, Strong };

// A missing Sound and an explicit null both end as nullopt, while Count has no fallback and must
// be present.
struct Row {
    int Count = 0;
    std::optional<SoundName> Sound;
    void Read(RecordReader& r) {
        Count = r.Required<int>("Count");
        Sound = r.Optional<std::optional<SoundName>>("Sound", std::nullopt);
    }
};

// Read is the one place that names the JSON keys. A key it does not ask for is reported as
// unknown, unless it starts with an underscore, so a new member needs its line there too.
struct Board {
    Vector2Int Size;
    float Spacing = 0;
    SpriteName Tile;
    Kind First = Kind::Weak;
    std::vector<Row> Rows;
    Color Tint;
    void Read(RecordReader& r) {
        Size = r.Required<Vector2Int>("Size");
        // The fallback differs from the member's initial 0, so a test that sees 1.5 knows it came
        // from this call and not from a field left untouched.
        Spacing = r.Optional("Spacing", 1.5f);
        Tile = r.Required<SpriteName>("Tile");
        First = r.Required<Kind>("First");
        // Each element goes through Row::Read, and its index joins the place in an error, as in
        // /Rows/0/Count.
        Rows = r.Array<Row>("Rows");
        Tint = r.Optional("Tint", Color::White());
    }
};

// A type read by a free function beside it, for types that cannot get a member.
struct Range {
    int low = 0, high = 0;
};
// Lives in the same namespace as Range, so that argument-dependent lookup can find it from the
// engine's templates.
void Read(RecordReader& r, Range& out) {
    out.low = r.Required<int>("Low");
    out.high = r.Required<int>("High");
    // Equal bounds pass. With Low 4 and High 3 the check fails and the error is placed at /High,
    // although both fields were read without trouble.
    if (out.high < out.low)
        r.FailAt("High", "must not be below Low (" + std::to_string(out.low) + ")");
}

} // namespace

// A specialization of an engine template cannot stand inside the unnamed namespace, which is why
// that is closed above and opened again below. The order of the pairs is the order in which the
// error for an unknown name lists them.
template <> struct engine::EnumNames<Kind> {
    static constexpr std::pair<std::string_view, Kind> values[] = {
        {"Weak", Kind::Weak}, {"Normal", Kind::Normal}, {"Strong", Kind::Strong}};
};

namespace {

// Gives each test a fresh root with one sprite, "tile", and one sound, "pop". The stub contents
// are enough because reading a record checks that the name exists and does not decode the file.
struct Content : ::testing::Test {
    testsupport::TempAssetRoot assets;
    LogCapture log;
    Content() {
        assets.Write("art/tile.svg", "<svg/>");
        assets.Write("sounds/pop.wav", "RIFF");
    }
};

TEST_F(Content, AGoodRecordReadsEveryFieldAndFillsDefaults) {
    // Covers the lenient cases together: 3.0 counts as the integer 3, the note key is passed over,
    // Spacing is absent, and a colour may carry alpha. In "#ff800080" green and alpha are both hex
    // 80, which is 128 of 255.
    assets.Write("data/board.json", R"({
        "_comment": "keys starting with an underscore are notes",
        "Size": {"x": 5, "y": 3.0},
        "Tile": "tile",
        "First": "Strong",
        "Rows": [{"Count": 2, "Sound": "pop"}, {"Count": 4, "Sound": null}],
        "Tint": "#ff800080"
    })");
    auto board = LoadRecord<Board>("data/board.json");
    ASSERT_TRUE(board) << testing::PrintToString(log.Texts());
    EXPECT_EQ(board->Size, Vector2Int(5, 3));
    EXPECT_FLOAT_EQ(board->Spacing, 1.5f);
    EXPECT_EQ(board->Tile.value, "tile");
    EXPECT_EQ(board->First, Kind::Strong);
    ASSERT_EQ(board->Rows.size(), 2u);
    EXPECT_EQ(board->Rows[0].Count, 2);
    EXPECT_EQ(board->Rows[0].Sound, SoundName{"pop"});
    EXPECT_EQ(board->Rows[1].Sound, std::nullopt);
    EXPECT_NEAR(board->Tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(board->Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Content, AFreeReadFunctionAndItsOwnChecksReportLikeTheBuiltIns) {
    auto ok = RecordDocument::Parse(R"({"Low": 1, "High": 3})", "range.json").Root().As<Range>();
    EXPECT_EQ(ok.high, 3);
    try {
        RecordDocument::Parse(R"({"Low": 4, "High": 3})", "range.json").Root().As<Range>();
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The message joins the name given to Parse, the place and the problem; Where returns the
        // place alone.
        EXPECT_STREQ(e.what(), "range.json: /High: must not be below Low (4)");
        EXPECT_EQ(e.Where(), "/High");
    }
}

// Each broken file gives exactly one error line, and no record.
struct Broken {
    const char* what;
    const char* text; // nullptr: the file does not exist
    // The full text of the log line, compared exactly, so rewording a message in the reader means
    // changing it here as well.
    const char* line;
};
// GoogleTest calls this to print a parameter. Without it the struct would be shown as raw bytes,
// which are mostly pointers and tell a reader nothing.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.what;
}

// Places are JSON Pointers, so in a key "~" becomes "~0" and "/" becomes "~1": "a/b~c" reads as
// a~1b~0c. Columns count from 1 and, for a number out of range, point at its first character:
// 1e400 starts at column 24. The count 3000000000 is above the int maximum of 2147483647, while
// 18446744073709551615 is above even the signed 64-bit range.
const Broken BrokenFiles[] = {
    {"missing file", nullptr, "assets/data/board.json: file not found"},
    {"invalid JSON", "{\n  \"Size\": {\"x\": 5,\n}\n",
     "assets/data/board.json: line 3, column 1: invalid JSON: syntax error while parsing object key - "
     "unexpected "
     "'}'; expected string literal"},
    {"empty file", "",
     "assets/data/board.json: line 1, column 1: invalid JSON: syntax error while parsing value - "
     "unexpected end of input; expected '[', '{', or a literal"},
    {"broken UTF-8", "{\"Tile\": \"ti\xffle\"}",
     "assets/data/board.json: line 1, column 13: invalid JSON: syntax error while parsing value - invalid "
     "string: "
     "ill-formed UTF-8 byte; last read: '\"ti?'"},
    {"root not an object", "[1, 2]", "assets/data/board.json: (root): expected an object, found an array"},
    {"missing field", R"({"Size": {"x": 5, "y": 3}, "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Tile: missing required field"},
    {"missing nested field", R"({"Size": {"x": 5}, "Tile": "tile", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Size/y: missing required field"},
    {"null required field", R"({"Size": null, "Tile": "tile", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Size: required field is null"},
    {"wrong type", R"({"Size": {"x": "five", "y": 3}, "Tile": "tile", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Size/x: expected an integer, found string \"five\""},
    {"fraction for an integer",
     R"({"Size": {"x": 5.5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Size/x: expected an integer, found number 5.5"},
    {"integer out of range",
     R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": [{"Count": 3000000000}]})",
     "assets/data/board.json: /Rows/0/Count: integer 3000000000 is out of range"},
    {"integer past a long long",
     R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": [{"Count": 18446744073709551615}]})",
     "assets/data/board.json: /Rows/0/Count: integer 18446744073709551615 is out of range"},
    // Past a double's range the parser fails before any reader sees the field.
    {"number past a double", R"({"Size": {"x": 5, "y": 1e400}, "Tile": "tile", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Size/y: number 1e400 is out of range (line 1, column 24)"},
    {"number past a double in a list",
     "{\"Size\": {\"x\": 5, \"y\": 3}, \"Tile\": \"tile\", \"First\": \"Weak\",\n \"Rows\": [{\"Count\": 1}, "
     "{\"Count\": -2e999}]}",
     "assets/data/board.json: /Rows/1/Count: number -2e999 is out of range (line 2, column 35)"},
    {"wrong element type",
     R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": [{"Count": 1}, 7]})",
     "assets/data/board.json: /Rows/1: expected an object, found number 7"},
    {"dangling sprite name", R"({"Size": {"x": 5, "y": 3}, "Tile": "tiel", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Tile: no sprite named \"tiel\" in assets/art"},
    {"dangling sound name",
     R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": [{"Count": 1, "Sound": "pip"}]})",
     "assets/data/board.json: /Rows/0/Sound: no sound named \"pip\" in assets/sounds"},
    {"a sound is not a sprite", R"({"Size": {"x": 5, "y": 3}, "Tile": "pop", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Tile: no sprite named \"pop\" in assets/art"},
    {"unknown enum name", R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Mighty", "Rows": []})",
     "assets/data/board.json: /First: expected one of Weak, Normal, Strong, found string \"Mighty\""},
    {"misspelt optional field",
     R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": [], "Spaceing": 2})",
     "assets/data/board.json: /Spaceing: unknown field"},
    {"bad colour",
     R"({"Size": {"x": 5, "y": 3}, "Tile": "tile", "First": "Weak", "Rows": [], "Tint": "#ff80zz"})",
     "assets/data/board.json: /Tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found string "
     "\"#ff80zz\""},
    {"key needing escapes",
     R"({"Size": {"x": 5, "y": 3, "a/b~c": 1}, "Tile": "tile", "First": "Weak", "Rows": []})",
     "assets/data/board.json: /Size/a~1b~0c: unknown field"},
};

// WithParamInterface adds just the parameter, because Content already brings the ::testing::Test
// base; TestWithParam would bring a second one.
class BrokenRecord : public Content, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenRecord, FailsWithOneLineNamingFilePlaceAndProblem) {
    const Broken& b = GetParam();
    // Tests the pointer, not the length: the "empty file" row has a non-null empty string and so
    // still writes a file.
    if (b.text)
        assets.Write("data/board.json", b.text);
    auto board = LoadRecord<Board>("data/board.json");
    EXPECT_FALSE(board);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{b.line});
    // Counts lines of every level, so a stray warning beside the expected error also fails the
    // case.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// GoogleTest wants unique names of letters, digits and underscores, so "broken UTF-8" becomes
// broken_UTF_8. Two rows whose descriptions differ just in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Files, BrokenRecord, ::testing::ValuesIn(BrokenFiles), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST_F(Content, AVeryLongOrMultiLineStringStaysOnOneShortLine) {
    std::string value(200, 'x');
    // A raw line break is not allowed inside a JSON string, so the text below swaps it for a
    // backslash and an n. The parser turns that back into a real line break, which the error
    // message must then not print as such.
    value[10] = '\n';
    try {
        RecordDocument::Parse(R"({"x": ")" + std::string(value).replace(10, 1, "\\n") + "\"}", "v.json")
            .Root()
            .Required<int>("x");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        std::string line = e.what();
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // The value alone has 200 characters, so staying below 120 proves that it was cut; the
        // dots before the closing quote mark the cut.
        EXPECT_LT(line.size(), 120u);
        EXPECT_NE(line.find("...\""), std::string::npos) << line;
    }
}

// A record's name is its path below data without the extension, with the subfolder kept.
TEST_F(Content, RecordsAreFoundByNameIncludingSubfolders) {
    assets.Write("data/levels/one.json", R"({"Low": 1, "High": 2})");
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Record, "levels/one"));
    auto range = LoadRecordNamed<Range>("levels/one");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->high, 2);
}

TEST(AssetDatabase, IndexesEachKindByNameAndPrefersPngOverSvg) {
    testsupport::TempAssetRoot assets;
    LogCapture log;
    assets.Write("art/egg.svg", "<svg/>");
    assets.Write("art/egg.png", "png");
    assets.Write("art/ui/button.svg", "<svg/>");
    assets.Write("art/notes.txt", "not an asset");
    assets.Write("fonts/main.ttf", "ttf");
    assets.Write("sounds/pop.ogg", "ogg");
    assets.Write("haptics/buzz.json", "{}");

    EXPECT_EQ(AssetDatabase::Names(AssetKind::Sprite), (std::vector<std::string>{"egg", "ui/button"}));
    EXPECT_EQ(AssetDatabase::PathOf(AssetKind::Sprite, "egg"), assets.Path() + "/art/egg.png");
    // Exactly one warning is expected, even though the index has been asked twice by now.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Two sprite files are named \"egg\": " + assets.Path() +
                                       "/art/egg.png and " + assets.Path() + "/art/egg.svg; using " +
                                       assets.Path() + "/art/egg.png"});
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Font, "main"));
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Sound, "pop"));
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Haptic, "buzz"));
    // The folder decides the kind, not the extension: buzz.json is JSON like a record but lies
    // under haptics.
    EXPECT_FALSE(AssetDatabase::Has(AssetKind::Record, "buzz"));
    EXPECT_FALSE(AssetDatabase::Has(AssetKind::Sprite, "notes"));
    // Names are keys, never paths: a name cannot reach outside its folder.
    EXPECT_FALSE(AssetDatabase::Has(AssetKind::Sprite, "../fonts/main"));
    EXPECT_EQ(AssetDatabase::PathOf(AssetKind::Sound, "missing"), "");

    // The lookups above have already built the index, so this file stays unknown until Rescan.
    assets.Write("sounds/late.wav", "RIFF");
    EXPECT_FALSE(AssetDatabase::Has(AssetKind::Sound, "late"));
    AssetDatabase::Rescan();
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Sound, "late"));
}

TEST(AssetDatabase, FollowsAChangeOfAssetRoot) {
    testsupport::TempAssetRoot a;
    a.Write("sounds/a.wav", "RIFF");
    // This lookup matters: it fills the index from the first root, so the checks below show that
    // the old entries are dropped without a call to Rescan.
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Sound, "a"));
    testsupport::TempAssetRoot b;
    b.Write("sounds/b.wav", "RIFF");
    EXPECT_FALSE(AssetDatabase::Has(AssetKind::Sound, "a"));
    EXPECT_TRUE(AssetDatabase::Has(AssetKind::Sound, "b"));
}

} // namespace
