/*
 * Gives a test its own root folder, points engine::Paths at it so that code asking for the
 * persistent path works there, and deletes it when the object goes out of scope. The byte helpers
 * then put files in place or read back what was written, and Seed supplies stored samples. Create
 * a DataFolder inside a running test, because its name comes from the current test, and before the
 * code that looks up the path.
 */
#pragma once
// A private persistent data folder per test, and whole-file helpers for the
// save file inside it.
#include "engine/content/FolderLock.h"
#include "engine/content/Paths.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace save_test {

namespace fs = std::filesystem;

class DataFolder {
public:
    DataFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("clutchbound-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same test name and process id may have left.
        fs::remove_all(root);
        fs::create_directories(root);
        engine::Paths::SetPersistentDataPath(root.string());
    }
    ~DataFolder() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which would end the process
        // from a destructor.
        fs::remove_all(root, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    fs::path SaveDirectory() const { return root / "Brindlecap"; }
    fs::path SaveFile() const { return SaveDirectory() / "data.bcd"; }
    // Files in the save folder other than the save file itself.
    // The files beside the record, but for the running game's lock.
    std::vector<fs::path> Others() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With an error code, a save folder that does not exist gives an empty list instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(SaveDirectory(), ec))
            if (entry.path().filename() != "data.bcd" &&
                entry.path().filename() != engine::FolderLock::kFileName)
                out.push_back(entry.path());
        return out;
    }

    fs::path root;
};

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Seed(const std::string& name) {
    return ReadBytes(fs::path(CLUTCHBOUND_TEST_DIR) / ".." / "fuzz" / "corpus" / "save" / name);
}

} // namespace save_test
