#pragma once
// Another program on the same machine that holds a folder's lock, as a
// running game does: a child process that takes it and keeps it until this
// object is destroyed. (Locks taken inside one process are shared by design,
// so a second game must be a process of its own.)
#include "engine/content/FolderLock.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class OtherProgram {
public:
    explicit OtherProgram(const std::string& folder) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            engine::FolderLock lock(folder);
            char answer = lock.Held() ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            (void)!::read(hold[0], &answer, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        _hold = hold[1];
        char answer = 0;
        held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~OtherProgram() {
        if (_pid > 0) {
            ::close(_hold);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool held = false;

private:
    pid_t _pid = -1;
    int _hold = -1;
};

} // namespace testsupport
