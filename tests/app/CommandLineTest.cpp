// The clutchbound command line as a player or a script meets it: every
// --help, the shared options on either side of a subcommand, refused
// arguments and their exit codes, the quiet console, and a broken content
// record. Each case runs the real executable in a fresh working folder.
#include "support/TempFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each case hands a list of arguments to Clutchbound, which builds one shell line, runs it and
// returns the exit code with both output streams as text. Check drives a table of such runs, row
// by row, and looks for expected texts in those streams. The runs of one test share the fixture's
// folder, so what one run writes the next one finds, and several tests depend on that order. Tests
// that need a changed environment, a prepared folder or the order of printed lines call
// Clutchbound directly.
struct Result {
    int code = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so a missing
// output shows up as a text not found instead of an exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one shell word of any text. A quote inside closes the quoted part, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'. An empty word becomes '' and so still counts as an
// argument.
std::string Quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the executable in folder with args (and env, "NAME=value" words, first).
Result Clutchbound(const fs::path& folder, const std::vector<std::string>& args,
                   const std::string& env = "") {
    // env goes in unquoted because the shell must split it into separate words; a caller quotes
    // the values inside it. The && keeps the executable from running in the wrong folder when cd
    // fails.
    std::string command = "cd " + Quoted(folder.string()) + " && " + env + " " + Quoted(CLUTCHBOUND_EXE);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    // With stdin at /dev/null a run that reads input meets the end of file at once and cannot hang
    // the test on a terminal.
    command += " >" + Quoted((folder / ".out").string()) + " 2>" + Quoted((folder / ".err").string()) +
               " </dev/null";
    int status = std::system(command.c_str());
    Result run;
    // system() returns a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512, from which WEXITSTATUS takes the 2. Anything but a normal exit becomes -1, which no row
    // expects.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(folder / ".out");
    run.err = ReadAll(folder / ".err");
    // The captured streams must be gone before a test looks at the folder; the help test ends by
    // asking that it be empty.
    fs::remove(folder / ".out");
    fs::remove(folder / ".err");
    return run;
}

// One row of a table for Check. An empty out or err list checks nothing about that stream; it does
// not claim that the stream stayed empty.
struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> out; // texts stdout must hold
    std::vector<std::string> err; // texts stderr must hold
};

class CommandLine : public ::testing::Test {
protected:
    // Runs the rows in order in the one folder. The checks are EXPECTs, so a failing row is
    // reported under its name and the rows after it still run.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            Result run = Clutchbound(folder, c.args);
            EXPECT_EQ(run.code, c.code) << c.what << "\nout: " << run.out << "\nerr: " << run.err;
            for (const std::string& text : c.out)
                EXPECT_NE(run.out.find(text), std::string::npos) << c.what << ": no " << text << " in\n"
                                                                 << run.out;
            for (const std::string& text : c.err)
                EXPECT_NE(run.err.find(text), std::string::npos) << c.what << ": no " << text << " in\n"
                                                                 << run.err;
        }
    }
    // gtest builds a new fixture object for each test, so MakeFolder is called once per test, not
    // once per row.
    fs::path folder = testsupport::detail::MakeFolder("cli");
};

// Help must win wherever it stands, even behind a complete action: "save write x.bcd -h" prints
// the usage and must leave no x.bcd. The search is case-sensitive, and the game's own help begins
// with "Usage" where the tools print "usage".
TEST_F(CommandLine, EveryHelpPrintsItsUsageAndExitsZero) {
    Check({
        {"the game",
         {"--help"},
         0,
         {"--bot", "--seconds", "--quiet", "--verbose", "--data-dir", "board-lab", "battle-lab",
          "--battle-demo", "save", "a window starts on \"Loading\"", "a headless run on \"Game\""},
         {}},
        {"short", {"-h"}, 0, {"Usage: clutchbound"}, {}},
        {"headless", {"--headless", "--help"}, 0, {"--screenshot"}, {}},
        {"save", {"save", "--help"}, 0, {"usage: clutchbound save"}, {}},
        {"save help", {"save", "help"}, 0, {"usage: clutchbound save"}, {}},
        {"save show", {"save", "show", "--help"}, 0, {"usage: clutchbound save"}, {}},
        {"save write", {"save", "write", "--help"}, 0, {"usage: clutchbound save"}, {}},
        {"save write with a file", {"save", "write", "x.bcd", "-h"}, 0, {"usage: clutchbound save"}, {}},
        {"save reset", {"save", "reset", "--help"}, 0, {"usage: clutchbound save"}, {}},
        {"board lab", {"board-lab", "--help"}, 0, {"usage: clutchbound board-lab"}, {}},
        {"battle lab", {"battle-lab", "-h"}, 0, {"usage: clutchbound battle-lab"}, {}},
        {"balance", {"balance", "--help"}, 0, {"usage: clutchbound balance"}, {}},
        {"bot", {"--bot", "--help"}, 0, {"--seconds", "--quiet"}, {}},
        {"bot, headless", {"--headless", "--bot", "-h"}, 0, {"--seconds"}, {}},
    });
    // Nothing was written or played.
    EXPECT_TRUE(fs::is_empty(folder)) << fs::directory_iterator(folder)->path();
}

TEST_F(CommandLine, SharedOptionsGoOnEitherSideOfTheSubcommandAndRelativeFoldersBecomeAbsolute) {
    fs::create_directories(folder / "d");
    // A plain file under a name that is later passed as the data folder. The temporary stream
    // closes at the end of the statement, so the byte is on disk before the run.
    std::ofstream(folder / "f") << "x";
    // The runs are given the relative "d", yet their message must hold this full path, which shows
    // that the option was resolved against the working folder. Exit code 3 stands for the absent
    // save file, apart from the 2 of a bad argument.
    const std::string expected = (folder / "d" / "Brindlecap" / "data.bcd").string();
    Check({
        {"before", {"--data-dir", "d", "save", "show"}, 3, {}, {"no save file at " + expected}},
        {"after", {"save", "--data-dir", "d", "show"}, 3, {}, {"no save file at " + expected}},
        {"spelt with =", {"save", "show", "--data-dir=d"}, 3, {}, {"no save file at " + expected}},
        {"no value", {"--data-dir"}, 2, {}, {"--data-dir needs a folder"}},
        {"no value to the tool", {"save", "show", "--data-dir"}, 2, {}, {"--data-dir needs a folder"}},
        {"a file", {"--data-dir", "f", "--headless"}, 2, {}, {"is not a usable folder"}},
    });
    // save write does not make the folder for its file, as the last row of this table shows, so
    // the test makes it. The second row reads back the 7 that the first one wrote, so their order
    // matters.
    fs::create_directories(folder / "d" / "Brindlecap");
    Check({
        {"write into the data folder",
         {"--data-dir", "d", "save", "write", expected, "Coins=7"},
         0,
         {"Wrote"},
         {}},
        {"show it", {"save", "show", "--data-dir", "d"}, 0, {"\"Coins\": 7"}, {}},
        {"no such folder",
         {"save", "write", "missing/x.bcd", "Coins=5"},
         1,
         {},
         {"there is no folder missing"}},
    });
    // The refused write must not leave the parent folder behind either.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Exit code 2 is for the command line itself. Several rows pin a boundary: "0" is a number but not
// positive, "5s" starts with a number but is not one, and --frames, which a headless run takes, is
// unknown to the bot. A bad scene name is refused in a window as well as headless.
TEST_F(CommandLine, BadArgumentsAreRefusedWithExitTwo) {
    Check({
        {"unknown option", {"--bogus"}, 2, {}, {"unknown option --bogus"}},
        {"bot: unknown option", {"--bot", "--bogus"}, 2, {}, {"unknown option --bogus"}},
        {"bot: a game option", {"--bot", "--frames", "10"}, 2, {}, {"unknown option --frames"}},
        {"bot: seed", {"--bot", "--seed", "abc"}, 2, {}, {"--seed needs a whole number"}},
        {"bot: seed missing", {"--bot", "--seed"}, 2, {}, {"--seed needs a whole number"}},
        {"bot: seconds", {"--bot", "--seconds", "0"}, 2, {}, {"--seconds needs a positive number"}},
        {"bot: seconds text", {"--bot", "--seconds", "5s"}, 2, {}, {"--seconds needs a positive number"}},
        {"bot: pace", {"--bot", "--bot-pace", "-1"}, 2, {}, {"--bot-pace needs a number"}},
        {"save write: a value for a file", {"save", "write", "IsFirstPlay=true"}, 2, {}, {"needs a FILE"}},
        {"balance: no folder", {"balance", "--seeds", "2"}, 2, {}, {"--out a folder"}},
        {"balance: paces", {"balance", "--paces", "2.5,slow", "--out", "o"}, 2, {}, {"idle or full"}},
        {"bot: scene", {"--bot", "--scene", "Home"}, 2, {}, {"--scene takes Game alone"}},
        {"scene",
         {"--headless", "--scene", "Nope"},
         2,
         {},
         {"no scene is named \"Nope\"; the scenes are Demo, Game"}},
        {"scene in a window", {"--scene", "Nope"}, 2, {}, {"the scenes are Demo, Game"}},
        {"board lab", {"board-lab"}, 2, {}, {"usage: clutchbound board-lab"}},
        {"save", {"save", "frobnicate"}, 2, {}, {"unknown command 'frobnicate'"}},
    });
}

TEST_F(CommandLine, TheConsoleShowsWarningsAndErrorsUnlessVerbose) {
    fs::create_directories(folder / "d");
    Result quiet = Clutchbound(folder, {"--headless", "--frames", "30", "--data-dir", "d"});
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    // Both streams must be exactly empty; a single stray line from an ordinary run fails here.
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    Result verbose = Clutchbound(folder, {"--headless", "--frames", "30", "--data-dir", "d", "--verbose"});
    EXPECT_EQ(verbose.code, 0) << verbose.err;
    EXPECT_NE(verbose.out.find("[info] Ran 30 frames headless."), std::string::npos) << verbose.out;

    // A file where the save folder goes: one readable line, not two raw ones.
    fs::create_directories(folder / "e");
    // A file with the save folder's name makes creating that folder fail. The run must still end
    // with 0, since play goes on without it.
    std::ofstream(folder / "e" / "Brindlecap") << "x";
    Result blocked = Clutchbound(folder, {"--headless", "--frames", "30", "--data-dir", "e"});
    EXPECT_EQ(blocked.code, 0);
    EXPECT_EQ(blocked.err.find("filesystem error"), std::string::npos) << blocked.err;
    const std::string line = "Could not make the save folder " + (folder / "e" / "Brindlecap").string();
    const auto first = blocked.err.find(line);
    EXPECT_NE(first, std::string::npos) << blocked.err;
    // The second search starts one character past the first hit, so it can only find a repeat of
    // the line. If the first search failed, npos + 1 wraps to 0 and this check passes, leaving the
    // report to the line above.
    EXPECT_EQ(blocked.err.find(line, first + 1), std::string::npos) << blocked.err;
}

// Without a home folder the record goes to the user's own folder in the
// temporary folder, and the console says where; a folder of that name that
// belongs to another user is not played on.
TEST_F(CommandLine, WithoutAHomeFolderProgressIsKeptInTheUsersOwnFolder) {
    const fs::path tmp = folder / "tmp";
    fs::create_directories(tmp);
    // The env program is used because a plain NAME=value prefix can set a variable but not unset
    // one. TMPDIR points into the test's folder, so the user's folder lands where the test can
    // find it.
    const std::string env = "env -u HOME -u XDG_DATA_HOME TMPDIR=" + Quoted(tmp.string());
    const fs::path mine = tmp / ("clutchbound-" + std::to_string(::geteuid()));
    Result run = Clutchbound(folder, {"--headless", "--frames", "5"}, env);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("progress is kept in " + mine.string()), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(mine / "Brindlecap" / "data.bcd"));
    // The mask drops the set-id and sticky bits, leaving the nine access bits. They must equal
    // 0700: nothing for the group or for others.
    EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all, fs::perms::owner_all);

    // Starts again from an empty folder, because the last check takes an absent Brindlecap as
    // proof that the second run wrote nothing.
    fs::remove_all(mine);
    fs::create_directory(mine);
    if (::chown(mine.c_str(), ::geteuid() + 1, ::getegid()) != 0)
        return; // only root can make a folder another user's
    // This part runs as root, which can normally write into another user's folder, so the refusal
    // has to come from a check of the owner and not from a failed write.
    Result other = Clutchbound(folder, {"--headless", "--frames", "5"}, env);
    EXPECT_EQ(other.code, 0) << other.err;
    EXPECT_NE(other.err.find("belongs to another user: progress is not kept"), std::string::npos)
        << other.err;
    EXPECT_FALSE(fs::exists(mine / "Brindlecap"));
}

TEST_F(CommandLine, ABrokenContentRecordEndsTheRunWithAnError) {
    // The record is broken in a copy, chosen through CLUTCHBOUND_ASSETS, so the real assets stay
    // as they are for other tests.
    fs::copy(CLUTCHBOUND_ASSET_DIR, folder / "assets", fs::copy_options::recursive);
    // The fault is the text "low" where y needs a number. The error must name both the file and
    // the place inside it, /PointerPosition/y.
    std::ofstream(folder / "assets" / "data" / "groups" / "group.json", std::ios::trunc)
        << R"({"SortContainer": "board/nest", "Padding": {"x": 0, "y": 0}, "Margin": {"x": 0.1, "y": 0.1},
              "PointerPosition": {"x": 0, "y": "low"}, "WeakElementLuckWeight": 4,
              "NormalElementLuckWeight": 3.5, "StrongElementLuckWeight": 2.5, "RefreshCooldown": 3})";
    fs::create_directories(folder / "d");
    const std::string env = "CLUTCHBOUND_ASSETS=" + Quoted((folder / "assets").string());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--frames", "600", "--data-dir", "d"},
          {"--bot", "--seconds", "5", "--quiet"}}) {
        Result run = Clutchbound(folder, args, env);
        // 1 and not 2: the arguments were fine and the run itself failed.
        EXPECT_EQ(run.code, 1) << args[0] << "\n" << run.err;
        EXPECT_NE(run.err.find("group.json"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("/PointerPosition/y"), std::string::npos) << run.err;
    }
}

// The bot enters as a player does: the loading screen, the home screen, a
// tap on Play, the first-play lesson, the level; --scene Game starts in the
// game for tools.
TEST_F(CommandLine, TheBotEntersThroughTheHomeScreensPlayUnlessToldTheGame) {
    fs::create_directories(folder / "d");
    Result player = Clutchbound(folder, {"--bot", "--seconds", "40", "--bot-pace", "2.5", "--data-dir", "d"});
    ASSERT_EQ(player.code, 0) << player.err;
    const std::size_t play = player.out.find("tapped Play on the home screen");
    const std::size_t lesson = player.out.find("as the lesson asks");
    const std::size_t wave = player.out.find("wave 1 (loop 0)");
    // These three must stop the test on failure: npos is the largest size_t, so a missing later
    // line would pass the order checks below.
    ASSERT_NE(play, std::string::npos) << player.out;
    ASSERT_NE(lesson, std::string::npos) << player.out;
    ASSERT_NE(wave, std::string::npos) << player.out;
    EXPECT_LT(play, lesson);
    EXPECT_LT(lesson, wave);
    EXPECT_NE(player.out.find("first-play lesson done"), std::string::npos);

    // On the same folder, past the lesson: straight into the level after Play.
    Result again = Clutchbound(folder, {"--bot", "--seconds", "20", "--data-dir", "d"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("tapped Play on the home screen"), std::string::npos);
    EXPECT_EQ(again.out.find("as the lesson asks"), std::string::npos);

    // The same folder again, so the lesson is already done and the level can come up without the
    // home screen.
    Result tool = Clutchbound(folder, {"--bot", "--seconds", "20", "--scene", "Game", "--data-dir", "d"});
    ASSERT_EQ(tool.code, 0) << tool.err;
    EXPECT_EQ(tool.out.find("tapped Play"), std::string::npos);
    EXPECT_NE(tool.out.find("wave 1 (loop 0)"), std::string::npos);
}

// The balance report over two paces: one row per player in the summary
// (2.5 s brings the careless player along), a target table in curve.md.
TEST_F(CommandLine, TheBalanceReportSummarisesEachPlayerAndStatesTheTargets) {
    Result run = Clutchbound(folder, {"balance", "--paces", "idle,2.5", "--seeds", "1", "--minutes", "1.5",
                                      "--jobs", "2", "--out", "report"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream summary(folder / "report" / "summary.csv");
    std::vector<std::string> players;
    std::string line;
    std::getline(summary, line);
    // rfind from position 0 can match only at the start, so this asks whether the header begins
    // with these columns.
    EXPECT_EQ(line.rfind("player,seeds,minutes_to_finish_loop_1_median,", 0), 0u) << line;
    // The header has been read, so each further line is a player's row, and the text before its
    // first comma is the name. The comparison below also fixes the order of the rows.
    while (std::getline(summary, line))
        players.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(players, (std::vector<std::string>{"idle", "2.5 s", "2.5 s careless"}));
    const std::string curve = ReadAll(folder / "report" / "curve.md");
    EXPECT_NE(curve.find("| idle | game over within the first 3 waves |"), std::string::npos) << curve;
    EXPECT_NE(curve.find("| careless, 2.5 s | runs out of moves"), std::string::npos) << curve;
    EXPECT_TRUE(fs::exists(folder / "report" / "balance.png"));
}

} // namespace
