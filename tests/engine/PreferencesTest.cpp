/*
 * Checks how Preferences, a static key-value store, reads and writes prefs.json in a temporary
 * data folder. Tests either set values, save and restart to see what comes back, or plant a file's
 * text by hand and then read through the store. The store is shared state, so it is the fixture's
 * folder and its Restart that decide which file is in force, and a log capture shows which
 * warnings a read raised. A parameterised suite runs one recovery test over a table of unreadable
 * files.
 */
#include "engine/services/Preferences.h"

#include "engine/base/Log.h"
#include "support/TempFolders.h"
#include "support/WriteFailure.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace engine;

namespace {

// Binary mode keeps line endings and zero bytes as they are on disk, which the exact comparisons
// with planted text rely on.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PreferencesStore : ::testing::Test {
    testsupport::TempDataFolder data;
    LogCapture log;
    // A pending change is written on the way, so a check that something is not yet on disk has to
    // come before this call.
    void Restart() { data.Restart(); }
    // The files in the data folder whose names begin with prefix, sorted.
    std::vector<std::string> Aside(const std::string& prefix) const {
        std::vector<std::string> found;
        // The prefix must match at position 0. "prefs.json" therefore also finds
        // "prefs.json.broken-..." and any other suffixed sibling, while the longer prefix finds
        // just the copies kept aside. Directory order is unspecified, hence the sort.
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(PreferencesStore, SavedValuesOfEveryKindSurviveARestart) {
    Preferences::SetInt("Lives", -3);
    Preferences::SetFloat("Volume", 0.3f);
    Preferences::SetString("Name", "Ünïcode \"quoted\"");
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetInt("Lives"), -3);
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.3f);
    EXPECT_EQ(Preferences::GetString("Name"), "Ünïcode \"quoted\"");
    auto file = nlohmann::json::parse(ReadText(data.File("prefs.json")));
    // The number must be written in its short form: 0.3f widened to double is about 0.30000001,
    // which would not equal the 0.3 expected here.
    EXPECT_EQ(file, (nlohmann::json{{"Lives", -3}, {"Volume", 0.3}, {"Name", "Ünïcode \"quoted\""}}));
    EXPECT_EQ(Aside("prefs.json"), std::vector<std::string>{data.File("prefs.json")})
        << "no temporary is left";
}

TEST_F(PreferencesStore, ChangesReachDiskOnlyOnSaveOrWhenTheFolderChanges) {
    Preferences::SetInt("A", 1);
    EXPECT_FALSE(std::filesystem::exists(data.File("prefs.json")));
    Restart(); // switching folders writes the pending change where it belongs
    EXPECT_EQ(Preferences::GetInt("A"), 1);
}

TEST_F(PreferencesStore, AKeyOfAnotherKindReadsAsTheFallback) {
    Preferences::SetString("S", "7");
    Preferences::SetFloat("F", 2.5f);
    Preferences::SetInt("I", 4);
    EXPECT_EQ(Preferences::GetInt("S", -1), -1);
    // The stored 2.5 is not cut to 2, just as the text "7" above is not parsed into a number.
    EXPECT_EQ(Preferences::GetInt("F", -1), -1);
    EXPECT_EQ(Preferences::GetString("I", "none"), "none");
    EXPECT_EQ(Preferences::GetFloat("I", -1), 4.0f); // an int is a number
    EXPECT_EQ(Preferences::GetInt("Missing", 9), 9);
    EXPECT_TRUE(Preferences::HasKey("S"));
    EXPECT_FALSE(Preferences::HasKey("Missing"));
}

TEST_F(PreferencesStore, DeleteKeyAndDeleteAllLast) {
    Preferences::SetInt("Keep", 1);
    Preferences::SetInt("Drop", 2);
    Preferences::DeleteKey("Drop");
    Preferences::Save();
    Restart();
    EXPECT_TRUE(Preferences::HasKey("Keep"));
    EXPECT_FALSE(Preferences::HasKey("Drop"));

    Preferences::DeleteAll(); // written at once, no Save needed
    Restart();
    EXPECT_FALSE(Preferences::HasKey("Keep"));
    // Deleting everything leaves an empty object in the file rather than removing it.
    EXPECT_EQ(ReadText(data.File("prefs.json")), "{}\n");
}

TEST_F(PreferencesStore, NonFiniteFloatsAreStoredAsZeroSoTheFileStaysJson) {
    Preferences::SetFloat("F", std::numeric_limits<float>::infinity());
    Preferences::Save();
    Restart();
    // The fallback of -1 tells a stored zero from a missing key. JSON has no way to write
    // infinity.
    EXPECT_EQ(Preferences::GetFloat("F", -1), 0.0f);
}

// One unreadable file: its test name, its exact bytes, and the words the warning must give in
// parentheses.
struct BrokenFile {
    const char* what;
    std::string text;
    const char* reason;
};
// GoogleTest finds this by argument lookup and prints the short name instead of the text, which
// can run to 200000 characters.
void PrintTo(const BrokenFile& b, std::ostream* os) {
    *os << b.what;
}

class BrokenPreferences : public PreferencesStore, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenPreferences, AreKeptAsideWithOneWarningAndReplaced) {
    // The text is planted before the test's first Preferences call, so the GetInt below is what
    // meets the broken file.
    data.Write("prefs.json", GetParam().text);
    EXPECT_EQ(Preferences::GetInt("Anything", 5), 5);
    std::string path = data.File("prefs.json");
    const std::vector<std::string> kept = Aside("prefs.json.broken-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Preferences file " + path + " is unreadable (" + GetParam().reason +
                                       "); kept it as " + kept[0] + " and started with empty preferences"});
    EXPECT_EQ(ReadText(kept[0]), GetParam().text);
    Preferences::SetInt("Fresh", 1);
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetInt("Fresh"), 1);
    // Still the one line from the first read: the replaced file loads after the restart without a
    // further warning.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The array and string rows are valid JSON and fail only for not being an object. The binary row
// gives its length because its first byte is zero, where a plain C string would end.
const BrokenFile BrokenFiles[] = {
    {"Truncated", "{\"Sound.MasterMuted\": 1, \"Haptics", "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"Binary", std::string("\x00\xff\xfe garbage", 12), "not valid JSON"},
    {"Array", "[1, 2, 3]", "not a JSON object"},
    {"String", "\"prefs\"", "not a JSON object"},
    // Printing or freeing a value this deep ran the stack out at every start.
    {"DeeplyNestedArrays", std::string(100000, '[') + std::string(100000, ']'),
     "nested deeper than 16 levels"},
    {"DeeplyNestedObjects",
     [] {
         // The outer object plus 17 inner ones make 18 levels, closed by 18 braces, so the text is
         // well formed and only its depth is wrong.
         std::string text = "{\"Sound.MasterMuted\": 1, \"x\": ";
         for (int i = 0; i < 17; ++i)
             text += "{\"a\": ";
         return text + "0" + std::string(18, '}');
     }(),
     "nested deeper than 16 levels"},
};

TEST_F(PreferencesStore, EveryBrokenCopyIsKeptUnderItsOwnName) {
    // Nothing is set inside the loop, so Restart has no pending change to write over the text just
    // planted.
    for (const char* text : {"{broken", "[1]", "{also broken"}) {
        data.Write("prefs.json", text);
        Restart();
        EXPECT_EQ(Preferences::GetInt("A", 5), 5);
        EXPECT_TRUE(Preferences::FileWasUnreadable());
    }
    const std::vector<std::string> kept = Aside("prefs.json.broken-");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> texts;
    for (const std::string& path : kept)
        texts.push_back(ReadText(path));
    // Sorted by content, since the order of the file names need not follow the order of the
    // breakages. "[" sorts before "{", and "{a" before "{b".
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"[1]", "{also broken", "{broken"}));
    // A readable file again: nothing was lost this time.
    Preferences::SetInt("A", 1);
    Preferences::Save();
    Restart();
    EXPECT_FALSE(Preferences::FileWasUnreadable());
}

TEST_F(PreferencesStore, AValueOfAnotherKindReadsAsTheFallbackWithOneWarning) {
    // 3000000000 is whole but above 2147483647, the largest 32-bit int, so it counts as another
    // kind. Recording is read twice below yet may warn once, giving four warnings for five reads.
    data.Write("prefs.json", R"({"Recording": "no", "Volume": "loud", "Name": 3, "Big": 3000000000})");
    EXPECT_EQ(Preferences::GetInt("Recording", 7), 7);
    EXPECT_EQ(Preferences::GetInt("Recording", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("Name", "x"), "x");
    EXPECT_EQ(Preferences::GetInt("Big", 1), 1);
    EXPECT_TRUE(Preferences::HasKey("Recording"));
    EXPECT_FALSE(Preferences::HasInt("Recording"));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Preferences: \"Recording\" holds \"no\", not a whole number; its default is used",
                  "Preferences: \"Volume\" holds \"loud\", not a number; its default is used",
                  "Preferences: \"Name\" holds 3, not a text; its default is used",
                  "Preferences: \"Big\" holds 3000000000, not a whole number; its default is used"}));
}

TEST_F(PreferencesStore, NestingAsDeepAsTheBoundAndBracketsInsideTextsAreRead) {
    std::string nested = "0";
    for (int i = 0; i < 15; ++i) // with the outer object, 16 levels
        nested = "[" + nested + "]";
    // The depth check has to skip brackets inside texts and step over the escaped quote; taking
    // that quote for the end of the text would count the braces after it as levels.
    data.Write("prefs.json",
               R"({"Name": "[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{", "Deep": )" + nested + "}");
    EXPECT_EQ(Preferences::GetString("Name"), "[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{");
    EXPECT_FALSE(Preferences::FileWasUnreadable());
}

TEST_F(PreferencesStore, AWarningShowsALongValueCut) {
    std::string list = "1";
    for (int i = 0; i < 1000; ++i)
        list += ", 1";
    data.Write("prefs.json", R"({"Volume": ")" + std::string(5000, 'v') + R"(", "List": [)" + list + "]}");
    EXPECT_EQ(Preferences::GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("List", "x"), "x");
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // The opening quote and 39 letters make 40 characters of the value, then the dots; the closing
    // quote is cut off too.
    EXPECT_EQ(warnings[0], "Preferences: \"Volume\" holds \"" + std::string(39, 'v') +
                               "..., not a number; its default is used");
    for (const std::string& line : warnings)
        EXPECT_LT(line.size(), 120u) << line;
}

// The name becomes part of the test's name, so each row needs a unique one made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, BrokenPreferences, ::testing::ValuesIn(BrokenFiles),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PreferencesStore, AnUnwritableFolderWarnsAndKeepsTheValuesInMemory) {
    Preferences::SetInt("A", 1);
    {
        // The block destroys this object before the value is read back, so the failure covers the
        // Save alone.
        testsupport::WritesFail full; // as a full disk or a read-only folder
        EXPECT_FALSE(Preferences::Save());
    }
    EXPECT_EQ(Preferences::GetInt("A"), 1);
    EXPECT_EQ(log.Count("Could not write the preferences to " + data.File("prefs.json")), 1);
}

} // namespace
