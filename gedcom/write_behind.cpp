#include "gedcom/write_behind.h"

namespace {

// Jobs waiting at most. A job writes a few dozen rows, so a few hundred keep
// the writer busy without holding much of the file in memory.
constexpr size_t kMaxWaiting = 256;

}  // namespace

WriteBehind::WriteBehind() : thread_([this] { work(); }) {}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void WriteBehind::post(std::function<void()> job) {
    std::vector<std::function<void()>> done;
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < kMaxWaiting || failure_; });
    if (failure_) throw_failure();
    const bool was_empty = jobs_.empty();
    jobs_.push_back(std::move(job));
    done.swap(done_);
    lock.unlock();
    if (was_empty) wake_.notify_one();
}

void WriteBehind::finish() {
    std::vector<std::function<void()>> done;
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return (jobs_.empty() && !running_job_) || failure_; });
    done.swap(done_);
    if (failure_) throw_failure();
}

// Rethrows the failure once; the caller holds the lock.
void WriteBehind::throw_failure() {
    std::exception_ptr failure = failure_;
    std::rethrow_exception(failure);
}

void WriteBehind::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_job_ = true;
        lock.unlock();
        try {
            job();
            lock.lock();
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            jobs_.clear();
        }
        done_.push_back(std::move(job));
        running_job_ = false;
        // The reader waits only when the queue is full or it is finishing.
        if (jobs_.size() + 1 >= kMaxWaiting || jobs_.empty() || failure_) room_.notify_all();
    }
}
