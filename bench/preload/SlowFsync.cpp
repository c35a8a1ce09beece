// A slow disk for the frame-time measure of saves: every fsync and fdatasync
// of the process waits CLUTCHBOUND_FSYNC_MS milliseconds (default 20, a slow
// phone's flash) before it runs, and the frames the game marks
// (engine/base/FrameMarks.h) are timed on the wall clock. Preloaded into the
// real executable:
//
//   LD_PRELOAD=build/rel/bench/libslow_fsync.so clutchbound --bot --seconds 600 --quiet
//   bench/slow-fsync.sh build/rel -- --bot --seconds 600 --quiet   (the same, built)
//
// At exit it prints the frames timed, the worst frame and the five worst
// (with their numbers), how many took longer than 16.7 ms, and how many
// fsyncs ran on the thread that steps the frames and how many elsewhere.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Frame {
    double ms;
    long number;
};

struct State {
    int delayMs = 20;
    std::thread::id frameThread;
    bool inFrame = false;
    Clock::time_point start;
    long frames = 0, over = 0;
    std::vector<Frame> worst; // the five longest, longest first
    std::atomic<long> syncsOnFrames{0}, syncsElsewhere{0};

    State() {
        if (const char* ms = std::getenv("CLUTCHBOUND_FSYNC_MS"))
            delayMs = std::atoi(ms);
    }
    ~State() {
        std::fprintf(stderr,
                     "slow fsync (%d ms): %ld frames, worst %.2f ms, %ld over 16.7 ms; fsyncs on the frame "
                     "thread %ld, elsewhere %ld\n",
                     delayMs, frames, worst.empty() ? 0.0 : worst.front().ms, over, syncsOnFrames.load(),
                     syncsElsewhere.load());
        for (const Frame& f : worst)
            std::fprintf(stderr, "  frame %ld: %.2f ms\n", f.number, f.ms);
    }
};

State& S() {
    static State state;
    return state;
}

template <typename Real> Real Next(const char* name) {
    return reinterpret_cast<Real>(dlsym(RTLD_NEXT, name));
}

void Slow() {
    State& s = S();
    if (s.inFrame && std::this_thread::get_id() == s.frameThread)
        ++s.syncsOnFrames;
    else
        ++s.syncsElsewhere;
    std::this_thread::sleep_for(std::chrono::milliseconds(s.delayMs));
}

} // namespace

extern "C" {

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    Slow();
    return real(fd);
}

int fdatasync(int fd) {
    static auto real = Next<int (*)(int)>("fdatasync");
    Slow();
    return real(fd);
}

void ClutchboundFrameBegin() {
    State& s = S();
    s.frameThread = std::this_thread::get_id();
    s.inFrame = true;
    s.start = Clock::now();
}

void ClutchboundFrameEnd() {
    State& s = S();
    if (!s.inFrame)
        return;
    s.inFrame = false;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - s.start).count();
    ++s.frames;
    if (ms > 1000.0 / 60)
        ++s.over;
    s.worst.push_back({ms, s.frames});
    std::sort(s.worst.begin(), s.worst.end(), [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    if (s.worst.size() > 5)
        s.worst.pop_back();
}

void ClutchboundFrameLoads() {}

} // extern "C"
