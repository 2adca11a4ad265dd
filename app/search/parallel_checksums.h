#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tf {

// Computes a value per item of a list ahead of the search thread on worker threads, and hands the
// values over in list order, so that records, order, report lines and progress stay exactly as a
// single thread would leave them. The workers take the items in an order of their own (the files of
// one folder together, a big file alone) and touch nothing but their items; Esc stops them at the
// next item.
template <typename Value>
class ParallelPass {
public:
    // What a worker is handed: the next item to compute, and where its value goes.
    class Feed {
    public:
        // The next item, or nothing when every item is taken or the search is being stopped.
        std::optional<size_t> Next();
        // Item's value; nothing means no value (a file that could not be read).
        void Done(size_t item, std::optional<Value> value);

    private:
        friend class ParallelPass;
        explicit Feed(ParallelPass& pass, size_t limit) : pass_(pass), limit_(limit) {}
        ParallelPass& pass_;
        size_t limit_;             // single thread: items up to this position only
        size_t pos_ = 0, end_ = 0;  // the positions of the take order left in the current chunk
        std::vector<size_t> open_;  // taken and not yet done
    };
    // Runs on a worker until Next() gives nothing. What it throws is handed to the search thread
    // with each item it had taken and not finished, and the worker goes on with the next items.
    using Work = std::function<void(Feed& feed)>;
    using Compute = std::function<std::optional<Value>(size_t index)>;

    // Order: the items in the order the workers take them, in chunks that start at ChunkStarts;
    // both empty: list order, one item at a time. Threads 0 or 1 computes each item in Take, on the
    // calling thread, in list order.
    ParallelPass(size_t count, Work work, std::vector<uint32_t> order, std::vector<uint32_t> chunkStarts,
                 unsigned threads, const std::atomic<bool>& abort);
    ParallelPass(size_t count, Compute compute, unsigned threads, const std::atomic<bool>& abort);
    ~ParallelPass();
    ParallelPass(const ParallelPass&) = delete;
    ParallelPass& operator=(const ParallelPass&) = delete;

    // The value of item Index; Idle runs while the search thread waits for it (window events).
    // Nothing for an item that was never computed because of Esc. What the work threw for the item,
    // on whichever thread, is thrown here.
    std::optional<Value> Take(size_t index, const std::function<void()>& idle);

    // After Esc: whether item Index was computed before the stop, without waiting; its value in Value.
    bool TakeIfDone(size_t index, std::optional<Value>& value);

    // Worker threads for a pass over Count files on this machine: every core it has.
    static unsigned ThreadsFor(size_t count);

private:
    enum State : unsigned char { Pending, Ready, Skipped, Failed };
    void RunWork(Feed& feed);
    void Settle(size_t item, std::optional<Value> value, State state, std::exception_ptr failure = {});
    size_t ChunkCount() const { return order_.empty() ? count_ : chunkStarts_.size(); }
    // The positions in the take order that chunk Chunk covers: [first, second).
    std::pair<size_t, size_t> ChunkRange(size_t chunk) const {
        if (order_.empty())
            return {chunk, chunk + 1};
        return {chunkStarts_[chunk], chunk + 1 < chunkStarts_.size() ? chunkStarts_[chunk + 1] : count_};
    }
    // The item at position Pos of the take order.
    size_t ItemAt(size_t pos) const { return order_.empty() ? pos : order_[pos]; }

    size_t count_;
    Work work_;
    std::vector<uint32_t> order_, chunkStarts_;
    const std::atomic<bool>& abort_;
    std::vector<std::optional<Value>> values_;
    std::unique_ptr<std::atomic<unsigned char>[]> states_;
    std::unordered_map<size_t, std::exception_ptr> failures_;  // rare: kept apart
    std::atomic<size_t> nextChunk_{0};
    std::atomic<size_t> waitingFor_{SIZE_MAX};
    size_t computed_ = 0;  // single thread: items computed so far
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::thread> workers_;
};

}  // namespace tf

#include "app/search/parallel_pass_impl.h"
