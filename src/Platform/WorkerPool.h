#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Platform {

// Threads for work that may block for long: decoding a file's thumbnail, listing a folder,
// reading another program's files. Qt's global pool is painting's alone (see
// limitPaintingThreads), so none of this may go there: a paint on the main thread waits for
// every job it hands to that pool.
//
// A pool runs at most `busy` jobs at a time, so a folder of a thousand files does not start a
// thousand decodes. A job that has run longer than `slowAfter` stops counting against that
// bound (a file on a stalled disk, a huge document), so one slow file never holds up the
// others; `threads` caps how many threads such jobs may pile up. A job still queued when its
// `wanted` says false is dropped unrun, so work that nobody waits for any more costs nothing.
//
// Its threads are never joined: quit does not wait for a job stuck in a system call, and a
// pool outlives its last job (the work holds what it needs). Any thread may call `start`.
class WorkerPool final {
public:
    struct Limits {
        int busy = 2;
        int threads = 6;
        std::chrono::milliseconds slowAfter{3000};
        // An idle thread ends after this long without work.
        std::chrono::milliseconds idleExpiry{30000};
    };
    explicit WorkerPool(Limits limits);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void start(std::function<void()> job, std::function<bool()> wanted = {});

    // Jobs waiting for a thread, and threads alive (running a job or waiting for one).
    int queued() const;
    int threads() const;
    // No job queued or running.
    bool idle() const;
    // Waits until no job is queued or running, at most `timeout`; false when time ran out.
    // For tests and benchmarks that must let background work end; the app never waits.
    bool waitForIdle(std::chrono::milliseconds timeout) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Platform
