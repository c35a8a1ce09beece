// The writer that takes durable writes off the frame: what lands on disk,
// how a burst folds into few writes, the wait before the process ends, and
// failures handed back to the main thread.
#include "engine/content/DurableWriter.h"

#include "engine/content/Paths.h"
#include "engine/content/TextFile.h"
#include "support/TempFolders.h"
#include "support/WriteFailure.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace {

using engine::DurableWriter;
namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(int n) {
    return std::vector<std::uint8_t>(std::size_t(16 + n % 7), std::uint8_t(n));
}

std::vector<std::uint8_t> OnDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The same burst, in the call and in the background: the last bytes land,
// no temporary is left, and every outcome is a success.
TEST(DurableWriter, TheLastBytesLandInEitherMode) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "in the call");
        testsupport::TempDataFolder data;
        const std::string a = data.File("a.bcd"), b = data.File("b.bcd");
        {
            DurableWriter writer(background);
            EXPECT_EQ(writer.Background(), background);
            for (int i = 0; i < 40; ++i)
                writer.Write(i % 2 ? a : b, Bytes(i));
            writer.Wait();
            EXPECT_EQ(OnDisk(a), Bytes(39));
            EXPECT_EQ(OnDisk(b), Bytes(38));
            for (const auto& outcome : writer.TakeOutcomes())
                EXPECT_TRUE(outcome.ok) << outcome.error;
            EXPECT_TRUE(writer.TakeOutcomes().empty()) << "each outcome is handed back once";
            writer.Write(a, Bytes(100)); // the destructor waits for it
        }
        EXPECT_EQ(OnDisk(a), Bytes(100));
        EXPECT_EQ(FilesIn(fs::path(a).parent_path().string()), (std::vector<std::string>{"a.bcd", "b.bcd"}));
    }
}

// While a write is on the disk, every later save of the same file waits as
// one: a burst of 50 saves makes two writes, the second with the last bytes.
TEST(DurableWriter, ABurstWhileAWriteIsUnderwayBecomesOneWrite) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, release = false;
    std::vector<std::vector<std::uint8_t>> written;
    auto slowDisk = [&](const std::string&, const std::vector<std::uint8_t>& bytes, std::string&, int&) {
        std::unique_lock<std::mutex> lock(mutex);
        written.push_back(bytes);
        started = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return true;
    };
    DurableWriter writer(true, slowDisk);
    writer.Write("save", Bytes(0));
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return started; });
    }
    for (int i = 1; i <= 50; ++i)
        writer.Write("save", Bytes(i)); // returns at once, the disk being busy
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    writer.Wait();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], Bytes(50));
    EXPECT_EQ(writer.Handed(), 51u);
    EXPECT_EQ(writer.Written(), 2u);
    EXPECT_EQ(writer.TakeOutcomes().size(), 2u);
}

// A failure comes back with its cause and errno, and the old file is whole.
TEST(DurableWriter, AFailedWriteComesBackWithItsCause) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "in the call");
        testsupport::TempDataFolder data;
        const std::string path = data.File("data.bcd");
        DurableWriter writer(background);
        writer.Write(path, Bytes(1));
        writer.Wait();
        {
            testsupport::WritesFail full;
            writer.Write(path, std::vector<std::uint8_t>(64, 9));
            writer.Wait();
        }
        auto outcomes = writer.TakeOutcomes();
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_TRUE(outcomes[0].ok);
        EXPECT_FALSE(outcomes[1].ok);
        EXPECT_EQ(outcomes[1].code, EFBIG);
        EXPECT_NE(outcomes[1].error.find("data.bcd.tmp-"), std::string::npos) << outcomes[1].error;
        EXPECT_EQ(OnDisk(path), Bytes(1));
    }
}

// Temporaries a killed writer left behind go; other files that look alike stay.
TEST(DurableWriter, StaleTemporariesOfAFileAreRemoved) {
    testsupport::TempDataFolder data;
    const std::string path = data.File("data.bcd");
    const char* stale[] = {"data.bcd.tmp-a1B2c3", "data.bcd.tmp-XXXXXX"};
    const char* kept[] = {"data.bcd", "data.bcd.tmp-short", "data.bcd.unreadable-20270101T000000Z",
                          "prefs.json.tmp-a1B2c3", "other.bcd.tmp-a1B2c3"};
    for (const char* name : stale)
        testsupport::detail::WriteText(data.File(name), "torn");
    for (const char* name : kept)
        testsupport::detail::WriteText(data.File(name), "kept");
    EXPECT_EQ(engine::RemoveStaleTemporaries(path), 2);
    for (const char* name : stale)
        EXPECT_FALSE(fs::exists(data.File(name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(data.File(name))) << name;
}

// /proc reports its files as empty: they are read to their end all the same.
TEST(TextFile, ProcFilesAreReadToTheirEnd) {
    std::string status;
    if (!fs::exists("/proc/self/status"))
        GTEST_SKIP() << "no /proc here";
    ASSERT_TRUE(engine::ReadSmallFile("/proc/self/status", status));
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status.substr(0, 40);
    EXPECT_FALSE(engine::ReadSmallFile("/proc/self/status", status, 16)) << "the bound holds while reading";
}

// Without a home folder the record goes to a folder of this user's own in
// the shared temporary folder, never to one another user made.
TEST(Paths, TheFallbackFolderIsTheUsersOwn) {
    testsupport::TempDataFolder data;
    const std::string root = data.File("tmp");
    fs::create_directories(root);
    const std::string mine = root + "/clutchbound-" + std::to_string(::geteuid());
    std::string why;

    EXPECT_EQ(engine::Paths::PrivateFolderIn(root, why), mine);
    EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all, fs::perms::owner_all);

    fs::permissions(mine, fs::perms::all); // opened by someone since
    EXPECT_EQ(engine::Paths::PrivateFolderIn(root, why), mine);
    EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all, fs::perms::owner_all) << "closed again";

    fs::remove(mine);
    fs::create_directory_symlink(root, mine); // a link planted in its place
    EXPECT_EQ(engine::Paths::PrivateFolderIn(root, why), "");
    EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;
    fs::remove(mine);

    testsupport::detail::WriteText(mine, "in the way");
    EXPECT_EQ(engine::Paths::PrivateFolderIn(root, why), "");
    fs::remove(mine);

    fs::create_directory(mine);
    if (::chown(mine.c_str(), ::geteuid() + 1, ::getegid()) == 0) { // only root can hand it over
        EXPECT_EQ(engine::Paths::PrivateFolderIn(root, why), "");
        EXPECT_NE(why.find("belongs to another user"), std::string::npos) << why;
    }
}

} // namespace
