/*
 * Hands file writes either to one worker thread or straight to the disk in the caller's own call.
 * Write queues a job and wakes Run, which takes jobs from the front, writes each through WriteNow
 * and files its outcome for TakeOutcomes. One mutex guards the queue, flags, counters and outcomes
 * that both threads touch. Wait sleeps until the worker reports an empty queue.
 */
#include "engine/content/DurableWriter.h"

#include "engine/content/TextFile.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {

namespace {
std::atomic<bool>& BackgroundDefault() {
    static std::atomic<bool> background{false};
    return background;
}
} // namespace

bool DurableWriter::BackgroundByDefault() {
    return BackgroundDefault().load();
}

void DurableWriter::SetBackgroundByDefault(bool background) {
    BackgroundDefault().store(background);
}

#ifdef __EMSCRIPTEN__
// The page has no thread to spare: it writes in the call, and the copy to
// IndexedDB follows each durable write as before.
DurableWriter::DurableWriter(bool, WriteFunction write) : _background(false), _write(std::move(write)) {}
#else
DurableWriter::DurableWriter(bool background, WriteFunction write)
    : _background(background), _write(std::move(write)) {
    if (_background)
        _thread = std::thread([this] { Run(); });
}
#endif

DurableWriter::~DurableWriter() {
    if (!_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex, so the worker cannot test its wait condition, miss the change and
        // then sleep through the notify.
        _stop = true;
    }
    _wake.notify_all();
    _thread.join(); // the worker empties the queue before it stops
}

DurableWriter::Outcome DurableWriter::WriteNow(const Job& job) {
    Outcome outcome;
    outcome.path = job.path;
    outcome.ok = _write ? _write(job.path, job.bytes, outcome.error, outcome.code)
                        : WriteFileDurably(job.path, job.bytes, outcome.error, outcome.code);
    return outcome;
}

void DurableWriter::Write(std::string path, std::vector<std::uint8_t> bytes) {
    if (!_background) {
        Outcome outcome = WriteNow({path, bytes});
        std::lock_guard<std::mutex> lock(_mutex);
        ++_handed;
        ++_written;
        _outcomes.push_back(std::move(outcome));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_handed;
        // A job being written has already left the queue, so newer bytes for its path queue behind
        // it. Three writes of one path that is still waiting give Handed 3 but Written 1.
        auto waiting = std::find_if(_jobs.begin(), _jobs.end(), [&](const Job& j) { return j.path == path; });
        if (waiting != _jobs.end())
            waiting->bytes = std::move(bytes); // not begun: the newer bytes take its turn
        else
            _jobs.push_back({std::move(path), std::move(bytes)});
    }
    _wake.notify_one();
}

void DurableWriter::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        // Stop counts only once the queue is empty, so waiting jobs are still written.
        if (_jobs.empty()) {
            if (_stop)
                return;
            continue;
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set before unlocking: with the last job popped, the queue looks empty while its write is
        // still running, and Wait would return too early.
        _busy = true;
        // The disk write runs unlocked, so Write and TakeOutcomes do not stall behind it.
        lock.unlock();
        Outcome outcome = WriteNow(job);
        lock.lock();
        _busy = false;
        ++_written;
        _outcomes.push_back(std::move(outcome));
        if (_jobs.empty())
            _idle.notify_all();
    }
}

void DurableWriter::Wait() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Without a worker both conditions already hold, so this returns at once.
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

std::vector<DurableWriter::Outcome> DurableWriter::TakeOutcomes() {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::exchange(_outcomes, {});
}

std::uint64_t DurableWriter::Handed() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _handed;
}

std::uint64_t DurableWriter::Written() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _written;
}

} // namespace engine
