#pragma once
// An advisory lock on a folder, held while a program works in it: a file
// named kFileName in the folder, locked with flock. The system drops the
// lock when the holder exits or is killed, so a crash never leaves a stale
// lock behind. Within one process the lock is shared: a second holder of
// the same folder (a test's second scene) is no rival.
//
//   engine::FolderLock lock(folder);
//   if (lock.State() == engine::LockState::HeldElsewhere) { ... another program works in folder ... }
//
// Only a lock another process really holds reads as HeldElsewhere. Any other
// failure (a read-only disk, a folder of another user, a file system without
// locks, a folder named game.lock) is Failed, with Failure() saying which.
#include <string>

namespace engine {

enum class LockState { Held, HeldElsewhere, Failed };

class FolderLock {
public:
    static constexpr const char* kFileName = "game.lock";

    // Takes the lock, creating its file (the folder must exist).
    explicit FolderLock(std::string folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether this process holds the lock now.
    bool Held() const { return _state == LockState::Held; }
    LockState State() const { return _state; }
    // Why the lock could not be had when State() is Failed (one short clause,
    // "the disk is read-only"), else empty.
    const std::string& Failure() const { return _failure; }
    const std::string& Folder() const { return _folder; }

    // Whether another process holds the lock on folder. Creates nothing.
    static bool HeldElsewhere(const std::string& folder);

    // The clause for an errno from opening or locking the lock file.
    static std::string FailureText(int code);

private:
    std::string _folder;
    LockState _state = LockState::Failed;
    std::string _failure;
};

} // namespace engine
