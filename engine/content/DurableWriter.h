#pragma once
// Durable writes (WriteFileDurably) taken off the frame. A worker thread
// writes what the main thread hands it; a newer write of a path replaces one
// of the same path still waiting, so a burst of saves costs one write per
// turn of the worker, and the last bytes handed over are the ones that land.
// Each write is as durable as WriteFileDurably's: temporary, flush, rename,
// flush of the folder.
//
// Without threads (the browser build), or when made so, every write happens
// inside Write, and its outcome is there at once.
//
//     engine::DurableWriter writer(engine::DurableWriter::BackgroundByDefault());
//     writer.Write(path, bytes);          // returns at once
//     for (auto& o : writer.TakeOutcomes()) ...   // polled on later frames
//     writer.Wait();                      // before the process may end
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class DurableWriter {
public:
    struct Outcome {
        std::string path;
        bool ok = false;
        int code = 0;      // errno of a failure
        std::string error; // one readable line
    };

    // How a write is done: WriteFileDurably unless a test gives its own.
    using WriteFunction = std::function<bool(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                             std::string& error, int& code)>;

    explicit DurableWriter(bool background, WriteFunction write = {});
    // Writes what is still waiting, then stops.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    void Write(std::string path, std::vector<std::uint8_t> bytes);
    // Returns once nothing is waiting or being written.
    void Wait();
    // The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> TakeOutcomes();
    bool Background() const { return _background; }
    // Writes handed over so far, and writes done (a replaced one is not done).
    std::uint64_t Handed() const;
    std::uint64_t Written() const;

    // Whether writers made by the game work in the background: the app turns
    // it on; tests and tools that step the engine themselves write in the call.
    static bool BackgroundByDefault();
    static void SetBackgroundByDefault(bool background);

private:
    struct Job {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    Outcome WriteNow(const Job& job);
    void Run();

    const bool _background;
    const WriteFunction _write;
    mutable std::mutex _mutex;
    std::condition_variable _wake; // a job came, or stop
    std::condition_variable _idle; // the queue ran dry
    std::deque<Job> _jobs;
    std::vector<Outcome> _outcomes;
    bool _busy = false;
    bool _stop = false;
    std::uint64_t _handed = 0;
    std::uint64_t _written = 0;
    std::thread _thread;
};

} // namespace engine
