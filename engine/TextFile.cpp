/*
 * Reads and writes small files whole, reporting failure as false without a reason. Both writers
 * make the parent folder first and flush before they test the stream, since buffered data may fail
 * only when it reaches the system.
 */
#include "TextFile.h"

#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Errors are dropped because opening the file afterwards fails anyway if the folder is missing.
void MakeParent(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
}
} // namespace

bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    std::error_code ec;
    // Folders and devices are turned away, as they have no useful size to read by.
    if (!fs::is_regular_file(path, ec))
        return false;
    auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // Cuts the padding left when fewer bytes arrived than the size promised.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    MakeParent(path);
    std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename; Windows refuses to rename a file
        // that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        // Leaves no stray temporary behind; the old file is untouched.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool AppendLine(const std::string& path, const std::string& line) {
    MakeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

} // namespace engine
