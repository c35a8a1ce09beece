/*
 * Turns file trouble into a bool and one line of text, so that callers never handle exceptions or
 * errno. Read checks the size, then allocates and reads in one go. Writing and setting aside go
 * straight to the engine's file helpers, which fill the same error string.
 */
#include "data/SaveFile.h"

#include "engine/content/TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Brindlecap::BCLocalDataManager::SaveFile {

namespace fs = std::filesystem;

namespace {
// Returns false itself, so a caller can fill the error and leave in one statement.
bool Failed(std::string& error, const std::string& what, int code) {
    error = what + ": " + std::strerror(code);
    return false;
}
bool Failed(std::string& error, const std::string& what, const std::error_code& ec) {
    error = what + ": " + ec.message();
    return false;
}
} // namespace

bool Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec)
        return Failed(error, "Could not read " + path, ec);
    // Tested before the buffer is sized, so a huge file costs no memory. Exactly 1048576 bytes
    // still passes.
    if (size > kMaxBytes) {
        error =
            "Could not read " + path + ": " + std::to_string(size) + " bytes is larger than any save record";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failed(error, "Could not open " + path, errno);
    bytes.assign(static_cast<std::size_t>(size), 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (in.bad())
        return Failed(error, "Could not read " + path, errno);
    // Keeps only what arrived, in case the file shrank after its size was taken. An empty file is
    // a success with no bytes; callers test for that.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

bool WriteDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    return engine::WriteFileDurably(path, bytes, error);
}

std::string KeepAside(const std::string& path, std::string& error) {
    return engine::KeepAside(path, "unreadable", error);
}

} // namespace Brindlecap::BCLocalDataManager::SaveFile
