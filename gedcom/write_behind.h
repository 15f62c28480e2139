#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs an import's database writes on a thread of their own, in the order
// they are handed over, while the reader goes on with the file: reading the
// records and SQLite's work on them then share the cores. At most a few jobs
// wait at a time (the reader waits when they are many), so memory stays
// bounded. A job that fails stops the rest; its exception is thrown to the
// reader at its next hand-over or by finish().
//
// While a WriteBehind runs jobs, nothing else may use the connection they
// write to; after finish() (or once it is destroyed) the caller has it back.
class WriteBehind {
public:
    WriteBehind();
    // Jobs not yet started are dropped: the import that handed them over has
    // failed or been cancelled, and its transaction is rolled back after.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    void post(std::function<void()> job);
    // Waits until every job handed over has run; throws the failure of one.
    void finish();

private:
    void work();
    void throw_failure();

    std::mutex mutex_;
    std::condition_variable wake_;  // the writer: a job came, or stop
    std::condition_variable room_;  // the reader: a job finished
    std::deque<std::function<void()>> jobs_;
    // Jobs that have run, with the rows they hold: destroyed by the reader,
    // whose heap they came from. Freeing them on the writing thread would
    // make both threads take turns at the same heap's lock.
    std::vector<std::function<void()>> done_;
    bool running_job_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: started once everything above exists
};
