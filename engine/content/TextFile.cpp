/*
 * Reads small files whole under a size bound and replaces files by filling a temporary beside
 * them, flushing it and renaming it into place. WriteFileAtomically and the shorter
 * WriteFileDurably both end in the overload that reports an errno, and RemoveStaleTemporaries
 * recognises leftovers by the name pattern of that overload, so the two must change together. The
 * functions share no state. Those that succeed in changing the folder finish by asking the browser
 * page to store it, which does nothing in other builds.
 */
#include "engine/content/TextFile.h"

#include "engine/base/FrameMarks.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
// The error is dropped on purpose of order: if the folder cannot be made, the open that follows in
// the caller fails and reports it.
void MakeParent(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
}
// In the browser the data folder lives in memory; the page copies it to
// IndexedDB (web/persistence.js) so that a write outlives a reload.
void KeepInBrowserStorage() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.persistFiles)
            Module.persistFiles();
    });
#endif
}
} // namespace

// A refusal before the read leaves out as it was, but a read that outgrows the bound leaves part
// of the file there, so go by the result alone.
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    // The size on disk is only a first refusal: /proc and /sys report 0 for
    // files that have contents, so the read itself goes on to the end.
    if (auto size = fs::file_size(path, ec); ec || size > maxBytes)
        return false;
    FrameMarks::Loading();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.clear();
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the fail bit, yet its bytes count: 5000
        // bytes arrive as 4096 and then 904.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.size() + got > maxBytes)
            return false; // grew past the bound while being read
        out.append(chunk, got);
    }
    // End of file also sets the fail bit, so only the bad bit tells a real read error.
    return !in.bad();
}

bool WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    int code = 0;
    return WriteFileDurably(path, bytes, error, code);
}

bool WriteFileDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                      int& code) {
    code = 0;
    auto Failed = [&error, &code](const std::string& what, int why) {
        code = why;
        error = what + ": " + std::strerror(why);
        return false;
    };
    // mkostemp writes the chosen characters over the X's, so this string then names the real file.
    // It lies in path's own folder because rename cannot cross file systems.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Failed("Could not create a temporary file beside " + path, errno);
    ::fchmod(fd, 0644); // mkostemp makes it private; the file it replaces was not
    auto abandon = [&](const std::string& what) {
        // Saved first, since close and unlink may change errno.
        int why = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failed(what, why);
    };
    // write may take less than it was given: if it takes 6 of 10 bytes, the next call offers 4
    // from offset 6. Empty input skips the loop and yields an empty file.
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return abandon("Could not write " + temporary);
        done += static_cast<std::size_t>(n);
    }
    // This must come before the rename, or a power loss could leave the new name on contents that
    // never reached the disk.
    if (::fsync(fd) != 0)
        return abandon("Could not flush " + temporary);
    // Not through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int why = errno;
        ::unlink(temporary.c_str());
        return Failed("Could not write " + temporary, why);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int why = errno;
        ::unlink(temporary.c_str());
        return Failed("Could not replace " + path, why);
    }
    // The new name lasts through a power loss only once the folder is on disk too.
    std::string folder = fs::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    KeepInBrowserStorage();
    return true;
}

int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minAge) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // For "save.json" the prefix "save.json.tmp-" has 14 characters, so only names of exactly
        // 20 qualify.
        const std::string name = entry.path().filename().string();
        // WriteFileDurably's names only: the prefix and six characters of mkostemp.
        if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0)
            continue;
        std::error_code removeError;
        if (!entry.is_regular_file(removeError))
            continue;
        // A file whose time cannot be read counts as recent and stays. A minAge of zero skips the
        // test.
        if (minAge.count() > 0) {
            auto written = fs::last_write_time(entry.path(), removeError);
            if (removeError || fs::file_time_type::clock::now() - written < minAge)
                continue; // perhaps a write under way
        }
        if (fs::remove(entry.path(), removeError))
            ++removed;
    }
    if (removed > 0)
        KeepInBrowserStorage();
    return removed;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    MakeParent(path);
    std::string error;
    return WriteFileDurably(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

std::string KeepAside(const std::string& path, const std::string& tag, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + "." + tag + "-" + stamp;
    std::string target = base;
    std::error_code ec;
    // The stamp counts whole seconds, so a second copy within one second gets "-2", then "-3", up
    // to "-999". The check after the loop matters because rename would replace an existing file.
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    if (fs::exists(target, ec)) {
        error = "Could not keep " + path + ": every name beside it is taken";
        return "";
    }
    fs::rename(path, target, ec);
    if (ec) {
        error = "Could not keep " + path + ": " + ec.message();
        return "";
    }
    KeepInBrowserStorage();
    return target;
}

bool AppendLine(const std::string& path, const std::string& line) {
    MakeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out << line << '\n';
    // Flushed before the test, so that a failure to write the buffered line shows in the stream's
    // state.
    out.flush();
    if (!out)
        return false;
    KeepInBrowserStorage();
    return true;
}

} // namespace engine
