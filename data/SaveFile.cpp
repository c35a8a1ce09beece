#include "SaveFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Brindlecap::BCLocalDataManager::SaveFile {

namespace fs = std::filesystem;

namespace {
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
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

bool WriteDurably(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failed(error, "Could not create " + temporary, errno);
    auto abandon = [&](const std::string& what) {
        int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failed(error, what, code);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return abandon("Could not write " + temporary);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return abandon("Could not flush " + temporary);
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        return Failed(error, "Could not write " + temporary, code);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        return Failed(error, "Could not replace " + path, code);
    }
    // The new name lasts through a power loss only once the folder is on disk too.
    std::string folder = fs::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string KeepAside(const std::string& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + ".unreadable-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    if (fs::exists(target, ec)) {
        error = "Could not keep " + path + ": every name beside it is taken";
        return "";
    }
    fs::rename(path, target, ec);
    if (ec) {
        Failed(error, "Could not keep " + path, ec);
        return "";
    }
    return target;
}

} // namespace Brindlecap::BCLocalDataManager::SaveFile
