#pragma once
// The member definitions of ParallelPass, included by its header.
#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>

namespace tf {

template <typename Value>
ParallelPass<Value>::ParallelPass(size_t count, Work work, std::vector<uint32_t> order,
                                  std::vector<uint32_t> chunkStarts, unsigned threads,
                                  const std::atomic<bool>& abort)
    : count_(count), work_(std::move(work)), order_(std::move(order)), chunkStarts_(std::move(chunkStarts)),
      abort_(abort), values_(count), states_(new std::atomic<unsigned char>[count]) {
    for (size_t i = 0; i < count; ++i)
        states_[i].store(Pending, std::memory_order_relaxed);
    if (order_.size() != count_ || chunkStarts_.empty()) {
        order_.clear();
        chunkStarts_.clear();
    }
    if (threads <= 1 || count_ == 0) {
        order_.clear();  // one thread takes the items in list order
        chunkStarts_.clear();
        return;
    }
    threads = static_cast<unsigned>(std::min<size_t>(threads, ChunkCount()));
    workers_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] {
            Feed feed(*this, SIZE_MAX);
            RunWork(feed);
        });
}

template <typename Value>
ParallelPass<Value>::ParallelPass(size_t count, Compute compute, unsigned threads, const std::atomic<bool>& abort)
    : ParallelPass(
          count,
          [compute = std::move(compute)](Feed& feed) {
              while (const auto item = feed.Next())
                  feed.Done(*item, compute(*item));
          },
          {}, {}, threads, abort) {}

template <typename Value>
ParallelPass<Value>::~ParallelPass() {
    nextChunk_ = SIZE_MAX / 2;  // no worker takes another chunk
    for (auto& t : workers_)
        t.join();
}

template <typename Value>
unsigned ParallelPass<Value>::ThreadsFor(size_t count) {
    if (count < 64)
        return 1;
    return std::max(1u, std::thread::hardware_concurrency());
}

template <typename Value>
std::optional<size_t> ParallelPass<Value>::Feed::Next() {
    ParallelPass& p = pass_;
    if (p.abort_) {
        // The rest of the chunk is never computed; it must not keep the search thread waiting.
        for (; pos_ < end_; ++pos_)
            p.Settle(p.ItemAt(pos_), std::nullopt, Skipped);
        return std::nullopt;
    }
    if (pos_ == end_) {
        if (p.workers_.empty()) {
            // Single thread: the next item in list order, while it is one the caller waits for.
            if (p.computed_ >= p.count_ || p.computed_ > limit_)
                return std::nullopt;
            const size_t item = p.computed_++;
            open_.push_back(item);
            return item;
        }
        const size_t chunk = p.nextChunk_.fetch_add(1);
        if (chunk >= p.ChunkCount())
            return std::nullopt;
        std::tie(pos_, end_) = p.ChunkRange(chunk);
    }
    const size_t item = p.ItemAt(pos_);
    ++pos_;
    open_.push_back(item);
    return item;
}

template <typename Value>
void ParallelPass<Value>::Feed::Done(size_t item, std::optional<Value> value) {
    const auto it = std::find(open_.begin(), open_.end(), item);
    if (it == open_.end())
        return;  // not this worker's item
    open_.erase(it);
    pass_.Settle(item, std::move(value), Ready);
}

template <typename Value>
void ParallelPass<Value>::RunWork(Feed& feed) {
    for (;;) {
        try {
            work_(feed);
            // Items taken but never finished have no value; Esc leaves them so too.
            for (const size_t item : feed.open_)
                Settle(item, std::nullopt, abort_ ? Skipped : Ready);
            feed.open_.clear();
            // Every item of a stopped pass must settle, or the search thread would wait for it.
            if (abort_ && workers_.size() > 0) {
                for (;;) {
                    const size_t chunk = nextChunk_.fetch_add(1);
                    if (chunk >= ChunkCount())
                        break;
                    const auto [start, end] = ChunkRange(chunk);
                    for (size_t pos = start; pos < end; ++pos)
                        Settle(ItemAt(pos), std::nullopt, Skipped);
                }
            }
            return;
        } catch (...) {
            // A failure must not end the worker thread (that would end the program); the search
            // thread gets it when it takes the item.
            const std::exception_ptr failure = std::current_exception();
            for (const size_t item : feed.open_)
                Settle(item, std::nullopt, Failed, failure);
            feed.open_.clear();
            if (workers_.empty())
                return;
        }
    }
}

template <typename Value>
void ParallelPass<Value>::Settle(size_t item, std::optional<Value> value, State state, std::exception_ptr failure) {
    if (item >= count_)
        return;
    values_[item] = std::move(value);
    if (failure) {
        std::lock_guard lock(mutex_);
        failures_[item] = failure;
    }
    states_[item].store(state, std::memory_order_seq_cst);
    if (waitingFor_.load(std::memory_order_seq_cst) == item) {
        std::lock_guard lock(mutex_);
        ready_.notify_all();
    }
}

template <typename Value>
std::optional<Value> ParallelPass<Value>::Take(size_t index, const std::function<void()>& idle) {
    if (index >= count_)
        return std::nullopt;
    if (workers_.empty()) {
        if (abort_)
            return std::nullopt;
        // Each run computes at least the next item (a failing one included) until Index is done.
        while (states_[index].load() == Pending && computed_ <= index && !abort_) {
            Feed feed(*this, index);
            RunWork(feed);
        }
    } else if (states_[index].load(std::memory_order_acquire) == Pending) {
        std::unique_lock lock(mutex_);
        waitingFor_.store(index, std::memory_order_seq_cst);
        while (states_[index].load(std::memory_order_seq_cst) == Pending) {
            if (ready_.wait_for(lock, std::chrono::milliseconds(30)) == std::cv_status::timeout && idle) {
                lock.unlock();
                idle();
                lock.lock();
            }
        }
        waitingFor_.store(SIZE_MAX);
    }
    const unsigned char state = states_[index].load(std::memory_order_acquire);
    if (state == Failed) {
        std::exception_ptr failure;
        {
            std::lock_guard lock(mutex_);
            failure = failures_[index];
        }
        std::rethrow_exception(failure);
    }
    if (state != Ready)
        return std::nullopt;
    return std::move(values_[index]);
}

template <typename Value>
bool ParallelPass<Value>::TakeIfDone(size_t index, std::optional<Value>& value) {
    if (index >= count_ || workers_.empty())
        return false;  // one thread computes only in Take
    if (states_[index].load(std::memory_order_acquire) != Ready)
        return false;
    value = std::move(values_[index]);
    return true;
}

}  // namespace tf
