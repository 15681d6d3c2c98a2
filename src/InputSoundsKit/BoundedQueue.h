#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A queue of fixed size that any number of threads push to and one thread pops from, without a
// lock, an allocation or a system call: the input-sound player's mailbox, so a key press costs
// the tap's thread a few atomic operations. Each cell carries a sequence number that says
// whose turn it is (a producer's or the consumer's), so a push never waits for a slow pop and
// a full queue refuses the push instead of blocking.
template <typename T, size_t Capacity> class BoundedQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                  "the capacity is a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "a cell is copied, never constructed");

public:
    BoundedQueue()
    {
        for (size_t i = 0; i < Capacity; ++i)
            cells_[i].sequence.store(i, std::memory_order_relaxed);
    }
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // Any thread. False when the queue is full (the value is not queued).
    bool push(const T& value)
    {
        size_t position = tail_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells_[position & (Capacity - 1)];
            const size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto lag = static_cast<std::intptr_t>(sequence - position);
            if (lag == 0) {
                if (tail_.compare_exchange_weak(position, position + 1,
                                                std::memory_order_relaxed)) {
                    cell.value = value;
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (lag < 0) {
                return false;
            } else {
                position = tail_.load(std::memory_order_relaxed);
            }
        }
    }

    // The consumer's thread only. False when nothing is queued.
    bool pop(T& value)
    {
        const size_t position = head_.load(std::memory_order_relaxed);
        Cell& cell = cells_[position & (Capacity - 1)];
        if (cell.sequence.load(std::memory_order_acquire) != position + 1)
            return false;
        value = cell.value;
        head_.store(position + 1, std::memory_order_relaxed);
        cell.sequence.store(position + Capacity, std::memory_order_release);
        return true;
    }

    // The consumer's thread only: nothing is queued, or a push is still writing its cell.
    bool isEmpty() const
    {
        const size_t position = head_.load(std::memory_order_relaxed);
        return cells_[position & (Capacity - 1)].sequence.load(std::memory_order_acquire) !=
               position + 1;
    }

private:
    struct Cell {
        std::atomic<size_t> sequence;
        T value;
    };
    std::array<Cell, Capacity> cells_;
    // Apart, so producers and the consumer do not fight over one cache line.
    alignas(64) std::atomic<size_t> tail_{0};
    alignas(64) std::atomic<size_t> head_{0};
};
