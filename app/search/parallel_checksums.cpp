#include "app/search/parallel_checksums.h"

#include <algorithm>
#include <chrono>

namespace tf {

ParallelChecksums::ParallelChecksums(size_t count, Compute compute, unsigned threads, const std::atomic<bool>& abort)
    : count_(count), compute_(std::move(compute)), abort_(abort), results_(count), failures_(count),
      states_(count, State::Pending) {
    if (threads <= 1)
        return;
    workers_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { Work(); });
}

ParallelChecksums::~ParallelChecksums() {
    next_ = count_;  // no worker starts another file
    for (auto& t : workers_)
        t.join();
}

unsigned ParallelChecksums::ThreadsFor(size_t count) {
    if (count < 64)
        return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, 8u);
}

void ParallelChecksums::Work() {
    for (;;) {
        const size_t i = next_.fetch_add(1);
        if (i >= count_)
            return;
        std::optional<std::string> value;
        std::exception_ptr failure;
        State state = State::Skipped;
        if (!abort_) {
            // A failure must not end the worker thread (that would end the program); the search
            // thread gets it when it takes the item.
            try {
                value = compute_(i);
            } catch (...) {
                failure = std::current_exception();
            }
            state = State::Ready;
        }
        {
            std::lock_guard lock(mutex_);
            results_[i] = std::move(value);
            failures_[i] = failure;
            states_[i] = state;
        }
        ready_.notify_all();
    }
}

std::optional<std::string> ParallelChecksums::Take(size_t index, const std::function<void()>& idle) {
    if (index >= count_)
        return std::nullopt;
    if (workers_.empty()) {
        if (abort_)
            return std::nullopt;
        return compute_(index);
    }
    std::unique_lock lock(mutex_);
    while (states_[index] == State::Pending) {
        if (ready_.wait_for(lock, std::chrono::milliseconds(30)) == std::cv_status::timeout && idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
    if (failures_[index])
        std::rethrow_exception(failures_[index]);
    return std::move(results_[index]);
}

bool ParallelChecksums::TakeIfDone(size_t index, std::optional<std::string>& value) {
    if (index >= count_ || workers_.empty())
        return false;  // one thread computes only in Take
    std::lock_guard lock(mutex_);
    if (states_[index] != State::Ready)
        return false;
    value = std::move(results_[index]);
    return true;
}

}  // namespace tf
