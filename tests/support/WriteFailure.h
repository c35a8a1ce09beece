#pragma once
// Makes every file write of this process fail while it lives, as a full disk
// does: the file size limit drops to a few bytes (writes beyond it fail with
// EFBIG; the signal that would kill the process is ignored). Works for root,
// whom folder permissions do not stop.
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class WritesFail {
public:
    explicit WritesFail(rlim_t bytes = 8) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WritesFail() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }
    WritesFail(const WritesFail&) = delete;
    WritesFail& operator=(const WritesFail&) = delete;

private:
    rlimit _saved{};
    void (*_handler)(int) = nullptr;
};

} // namespace testsupport
