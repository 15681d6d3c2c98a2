#include "Platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using Platform::WorkerPool;

namespace {

// A gate jobs wait at until the test opens it, so a job can be held "stuck" as long as needed.
class Gate {
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    ~Gate() { open(); }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Counts jobs done and waits for a number of them, at most ten seconds.
class Done {
public:
    void add()
    {
        std::lock_guard lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    bool reach(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return count_ >= count; });
    }
    int count()
    {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// Polls `condition` until it holds, at most ten seconds.
template <typename F> bool eventually(F condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

TEST(WorkerPool, AStuckJobLetsTheNextStartOnceItTurnsSlow)
{
    // One job at a time; a job held past a twentieth of a second no longer counts.
    auto pool = std::make_shared<WorkerPool>(WorkerPool::Limits{1, 3, 50ms});
    auto gate = std::make_shared<Gate>();
    auto done = std::make_shared<Done>();
    pool->start([gate, done] {
        gate->wait();
        done->add();
    });
    pool->start([done] { done->add(); });
    ASSERT_TRUE(done->reach(1)) << "the second job waited behind the stuck one";
    gate->open();
    EXPECT_TRUE(done->reach(2));
}

TEST(WorkerPool, NoMoreThanTheBusyBoundRunAtOnce)
{
    WorkerPool pool({2, 6, 10s});
    std::atomic<int> running = 0;
    std::atomic<int> most = 0;
    Done done;
    Gate gate;
    for (int i = 0; i < 6; ++i)
        pool.start([&] {
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            gate.wait();
            --running;
            done.add();
        });
    ASSERT_TRUE(eventually([&] { return running.load() == 2; }));
    EXPECT_EQ(pool.queued(), 4);
    EXPECT_FALSE(pool.idle());
    gate.open();
    ASSERT_TRUE(done.reach(6));
    EXPECT_EQ(most.load(), 2);
    EXPECT_TRUE(pool.waitForIdle(10s));
}

TEST(WorkerPool, SlowJobsPileUpOnlyToTheThreadCap)
{
    WorkerPool pool({1, 2, 20ms});
    Gate gate;
    Done done;
    std::atomic<int> running = 0;
    for (int i = 0; i < 4; ++i)
        pool.start([&] {
            ++running;
            gate.wait();
            done.add();
        });
    // However long they are stuck, two threads take jobs and the rest wait their turn.
    ASSERT_TRUE(eventually([&] { return running.load() == 2; }));
    EXPECT_EQ(pool.threads(), 2);
    EXPECT_EQ(pool.queued(), 2);
    gate.open();
    EXPECT_TRUE(done.reach(4));
    EXPECT_LE(pool.threads(), 2);
}

TEST(WorkerPool, AJobNobodyWantsWhenItsTurnComesIsDropped)
{
    WorkerPool pool({1, 1, 10s});
    Gate gate;
    Done done;
    std::atomic<bool> wanted = true;
    std::atomic<bool> ranUnwanted = false;
    pool.start([&] {
        gate.wait();
        done.add();
    });
    pool.start([&] { ranUnwanted = true; }, [&] { return wanted.load(); });
    pool.start([&] { done.add(); });
    wanted = false; // the asker went while its job was queued
    gate.open();
    ASSERT_TRUE(done.reach(2));
    ASSERT_TRUE(pool.waitForIdle(10s));
    EXPECT_FALSE(ranUnwanted.load());
}

TEST(WorkerPool, GoingAwayNeverWaitsForAStuckJob)
{
    auto gate = std::make_shared<Gate>();
    auto done = std::make_shared<Done>();
    {
        WorkerPool pool({1, 1, 10s});
        pool.start([gate, done] {
            gate->wait();
            done->add();
        });
    } // returns at once, the job still held
    EXPECT_EQ(done->count(), 0);
    gate->open();
    EXPECT_TRUE(done->reach(1)); // the job ran on after its pool was gone
}
