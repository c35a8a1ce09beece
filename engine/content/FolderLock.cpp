#include "engine/content/FolderLock.h"

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

struct Holding {
    int fd = -1;
    int holders = 0;
};
// This process's locks by folder: flock conflicts between two descriptors
// even in one process, so each folder is locked once and counted.
std::map<std::string, Holding>& Holdings() {
    static std::map<std::string, Holding> held;
    return held;
}

std::string Key(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : path.string();
}

std::string LockFile(const std::string& folder) {
    return folder + "/" + FolderLock::kFileName;
}

} // namespace

FolderLock::FolderLock(std::string folder) : _folder(Key(folder)) {
    Holding& h = Holdings()[_folder];
    if (h.holders == 0) {
        int fd = ::open(LockFile(_folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) {
            Holdings().erase(_folder);
            return;
        }
        h.fd = fd;
    }
    ++h.holders;
    _held = true;
}

FolderLock::~FolderLock() {
    if (!_held)
        return;
    auto it = Holdings().find(_folder);
    if (it == Holdings().end() || --it->second.holders > 0)
        return;
    ::close(it->second.fd); // drops the lock; the file stays for the next holder
    Holdings().erase(it);
}

bool FolderLock::HeldElsewhere(const std::string& folder) {
    const std::string key = Key(folder);
    if (Holdings().count(key))
        return false;
    int fd = ::open(LockFile(key).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no lock file: nobody has worked here
    bool taken = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

} // namespace engine
