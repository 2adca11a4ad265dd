#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tf {

// Computes checksums of a list of files ahead of the search thread on worker threads, and hands them
// over in list order, so that records, order, report lines and progress stay exactly as a single
// thread would leave them. Workers touch nothing but their own slots; Esc stops them at the next file.
class ParallelChecksums {
public:
    using Compute = std::function<std::optional<std::string>(size_t index)>;

    // Threads 0 or 1 computes each item in Take, on the calling thread.
    ParallelChecksums(size_t count, Compute compute, unsigned threads, const std::atomic<bool>& abort);
    ~ParallelChecksums();
    ParallelChecksums(const ParallelChecksums&) = delete;
    ParallelChecksums& operator=(const ParallelChecksums&) = delete;

    // The result of item Index; Idle runs while the search thread waits for it (window events).
    // Nothing for an item that was never computed because of Esc. What Compute threw for the item,
    // on whichever thread, is thrown here.
    std::optional<std::string> Take(size_t index, const std::function<void()>& idle);

    // After Esc: whether item Index was computed before the stop, without waiting; its result in Value.
    bool TakeIfDone(size_t index, std::optional<std::string>& value);

    // Worker threads for a pass over Count files on this machine.
    static unsigned ThreadsFor(size_t count);

private:
    void Work();

    enum class State : unsigned char { Pending, Ready, Skipped };
    size_t count_;
    Compute compute_;
    const std::atomic<bool>& abort_;
    std::vector<std::optional<std::string>> results_;
    std::vector<std::exception_ptr> failures_;
    std::vector<State> states_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::thread> workers_;
};

}  // namespace tf
