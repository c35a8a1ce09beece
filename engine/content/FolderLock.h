#pragma once
// An advisory lock on a folder, held while a program works in it: a file
// named kFileName in the folder, locked with flock. The system drops the
// lock when the holder exits or is killed, so a crash never leaves a stale
// lock behind. Within one process the lock is shared: a second holder of
// the same folder (a test's second scene) is no rival.
//
//   engine::FolderLock lock(folder);
//   if (!lock.Held()) { ... another program works in folder ... }
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "game.lock";

    // Takes the lock, creating its file (the folder must exist).
    explicit FolderLock(std::string folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether this process holds the lock now.
    bool Held() const { return _held; }
    const std::string& Folder() const { return _folder; }

    // Whether another process holds the lock on folder. Creates nothing.
    static bool HeldElsewhere(const std::string& folder);

private:
    std::string _folder;
    bool _held = false;
};

} // namespace engine
