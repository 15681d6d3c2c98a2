#include "InputSoundsKit/BoundedQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(BoundedQueueTest, KeepsOrderRefusesWhenFullAndWrapsAround)
{
    BoundedQueue<int, 4> queue;
    int value = 0;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.pop(value));
    // Many rounds, so the cells' turn numbers wrap past the capacity again and again.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(queue.push(round * 10 + i));
        EXPECT_FALSE(queue.push(-1)) << "a full queue refuses, never overwrites";
        EXPECT_FALSE(queue.isEmpty());
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(queue.pop(value));
            EXPECT_EQ(value, round * 10 + i);
        }
        EXPECT_TRUE(queue.isEmpty());
        // Half full, then drained, so the next round starts in the middle of the cells.
        if (round % 2 == 0) {
            ASSERT_TRUE(queue.push(7));
            ASSERT_TRUE(queue.pop(value));
            EXPECT_EQ(value, 7);
        }
    }
}

TEST(BoundedQueueTest, ManyProducersLoseAndRepeatNothing)
{
    // Small against the load, so producers keep meeting a full queue and each other.
    struct Item {
        int producer;
        int sequence;
    };
    constexpr int producers = 4;
    constexpr int each = 20000;
    BoundedQueue<Item, 16> queue;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&queue, p] {
            for (int i = 0; i < each; ++i) {
                while (!queue.push({p, i}))
                    std::this_thread::yield();
            }
        });
    }
    std::vector<int> next(producers, 0);
    int received = 0;
    Item item{};
    while (received < producers * each) {
        if (!queue.pop(item)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_GE(item.producer, 0);
        ASSERT_LT(item.producer, producers);
        ASSERT_EQ(item.sequence, next[static_cast<size_t>(item.producer)])
            << "each producer's items arrive once, in its order";
        ++next[static_cast<size_t>(item.producer)];
        ++received;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(queue.isEmpty());
}
