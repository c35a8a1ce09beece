#include "engine/content/FolderLock.h"

#include <cerrno>
#include <cstring>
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

// Whether another process holds the lock file at path (shared probe).
bool LockedByAnother(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no lock file: nobody has worked here
    bool taken = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

} // namespace

std::string FolderLock::FailureText(int code) {
    switch (code) {
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "this user may not write in the folder";
    case EISDIR:
        return std::string("a folder named ") + kFileName + " is in the way";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
        return "the folder's file system does not lock files";
    default:
        return std::strerror(code);
    }
}

FolderLock::FolderLock(std::string folder) : _folder(Key(folder)) {
    Holding& h = Holdings()[_folder];
    if (h.holders == 0) {
        const std::string path = LockFile(_folder);
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        int code = fd < 0 ? errno : 0;
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            code = errno;
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) {
            Holdings().erase(_folder);
            // A folder this user cannot write may still have its owner's game in it.
            if (code == EWOULDBLOCK || LockedByAnother(path)) {
                _state = LockState::HeldElsewhere;
            } else {
                _state = LockState::Failed;
                _failure = FailureText(code);
            }
            return;
        }
        h.fd = fd;
    }
    ++h.holders;
    _state = LockState::Held;
}

FolderLock::~FolderLock() {
    if (_state != LockState::Held)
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
    return LockedByAnother(LockFile(key));
}

} // namespace engine
