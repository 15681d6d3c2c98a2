#include "Platform/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace Platform {

using Steady = std::chrono::steady_clock;

struct WorkerPool::State {
    struct Job {
        std::function<void()> work;
        std::function<bool()> wanted;
    };

    explicit State(Limits l) : limits(l) {}

    const Limits limits;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    // When each running job began, one entry per busy thread.
    std::list<Steady::time_point> running;
    int threads = 0;
    int waiting = 0;

    // Running jobs that still count against `busy`, and when the first of them turns slow.
    std::pair<int, std::optional<Steady::time_point>> fresh(Steady::time_point now) const
    {
        int count = 0;
        std::optional<Steady::time_point> firstSlow;
        for (const Steady::time_point began : running) {
            const Steady::time_point slow = began + limits.slowAfter;
            if (slow > now) {
                ++count;
                firstSlow = firstSlow ? std::min(*firstSlow, slow) : slow;
            }
        }
        return {count, firstSlow};
    }

    // While jobs wait, one thread waits with them for a turn (within the cap), so a job that
    // turns slow lets the next one start without anybody calling `start` again.
    static void keepOneWaiting(const std::shared_ptr<State>& self)
    {
        if (self->jobs.empty() || self->waiting > 0 || self->threads >= self->limits.threads)
            return;
        // Counted as waiting from now, so a `start` before the thread runs spawns no other.
        ++self->threads;
        ++self->waiting;
        std::thread([self] { work(self); }).detach();
    }

    static void work(const std::shared_ptr<State>& self)
    {
        std::unique_lock lock(self->mutex);
        for (bool first = true;; first = false) {
            if (!first)
                ++self->waiting;
            std::optional<Job> job;
            while (!job) {
                if (self->jobs.empty()) {
                    if (self->wake.wait_for(lock, self->limits.idleExpiry) ==
                            std::cv_status::timeout &&
                        self->jobs.empty()) {
                        --self->waiting;
                        --self->threads;
                        return;
                    }
                    continue;
                }
                const auto [count, firstSlow] = self->fresh(Steady::now());
                if (count < self->limits.busy) {
                    job = std::move(self->jobs.front());
                    self->jobs.pop_front();
                } else if (firstSlow) {
                    self->wake.wait_until(lock, *firstSlow);
                } else {
                    self->wake.wait(lock);
                }
            }
            --self->waiting;
            const auto mine = self->running.insert(self->running.end(), Steady::now());
            keepOneWaiting(self);
            lock.unlock();
            if (!job->wanted || job->wanted())
                job->work();
            job.reset(); // what the job held goes before the next one starts
            lock.lock();
            self->running.erase(mine);
            self->wake.notify_all();
        }
    }
};

WorkerPool::WorkerPool(Limits limits)
    : state_(std::make_shared<State>(Limits{std::max(1, limits.busy),
                                            std::max(1, std::max(limits.busy, limits.threads)),
                                            limits.slowAfter, limits.idleExpiry}))
{}

WorkerPool::~WorkerPool() = default;

void WorkerPool::start(std::function<void()> job, std::function<bool()> wanted)
{
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back({std::move(job), std::move(wanted)});
    State::keepOneWaiting(state_);
    state_->wake.notify_all();
}

int WorkerPool::queued() const
{
    std::lock_guard lock(state_->mutex);
    return int(state_->jobs.size());
}

bool WorkerPool::idle() const
{
    std::lock_guard lock(state_->mutex);
    return state_->jobs.empty() && state_->running.empty();
}

bool WorkerPool::waitForIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->wake.wait_for(
        lock, timeout, [this] { return state_->jobs.empty() && state_->running.empty(); });
}

int WorkerPool::threads() const
{
    std::lock_guard lock(state_->mutex);
    return state_->threads;
}

} // namespace Platform
