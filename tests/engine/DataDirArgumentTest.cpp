/*
 * Checks how UseDataDirArgument takes --data-dir and its value out of an argument list and points
 * the persistent data path at that folder. Accepted values are made absolute and the folder is
 * created; refused ones log a single error and leave the path as it was. The argument list is
 * edited in place, so the tests compare what remains of it as well.
 */
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct DataDir : ::testing::Test {
    testsupport::TempDataFolder before; // the path a refused value must leave alone
    LogCapture log;
};

TEST_F(DataDir, BothSpellingsSetAnAbsoluteCreatedFolderAndLeaveTheOtherArguments) {
    // The "nested/.." part must be resolved away, so the resulting path is compared with plain
    // "chosen".
    std::string target = before.File("nested/../chosen");
    for (std::string form : {"split", "joined"}) {
        std::vector<std::string> args = {"--headless"};
        if (form == "split") {
            args.push_back("--data-dir");
            args.push_back(target);
        } else {
            args.push_back("--data-dir=" + target);
        }
        // An argument after the flag shows that nothing beyond the value is removed.
        args.push_back("--frames");
        EXPECT_TRUE(Paths::UseDataDirArgument(args)) << form;
        EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames"})) << form;
        EXPECT_EQ(Paths::PersistentDataPath(), before.File("chosen")) << form;
        EXPECT_TRUE(std::filesystem::is_directory(before.File("chosen")));
        // Puts the path back so the second spelling cannot pass on the first one's result.
        Paths::SetPersistentDataPath(before.Path());
    }
}

TEST_F(DataDir, WithoutTheFlagNothingChanges) {
    std::vector<std::string> args = {"--headless"};
    EXPECT_TRUE(Paths::UseDataDirArgument(args));
    EXPECT_EQ(Paths::PersistentDataPath(), before.Path());
    EXPECT_TRUE(log.Lines().empty());
}

struct Refused {
    const char* what;
    std::vector<std::string> args;
    // A following flag is not swallowed as the value, so --headless stays, while --data-dir itself
    // goes even when refused.
    std::vector<std::string> left;
};

TEST_F(DataDir, AnUnusableValueIsOneErrorAndKeepsThePath) {
    before.Write("a_file", "x");
    const Refused cases[] = {
        {"missing value", {"--data-dir"}, {}},
        {"flag for a value", {"--data-dir", "--headless"}, {"--headless"}},
        {"empty value", {"--data-dir="}, {}},
        {"a file", {"--data-dir", before.File("a_file")}, {}},
        {"below a file", {"--data-dir", before.File("a_file/sub")}, {}},
    };
    for (auto& c : cases) {
        log.Clear();
        // A copy, because the call changes the list it is given.
        auto args = c.args;
        EXPECT_FALSE(Paths::UseDataDirArgument(args)) << c.what;
        EXPECT_EQ(args, c.left) << c.what;
        EXPECT_EQ(Paths::PersistentDataPath(), before.Path()) << c.what;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    }
}

} // namespace
