#pragma once

// When the desktop clipboard's reads start, so that no owner change we are told of is lost to
// a read still under way: a change noticed while a read runs waits for it (one waiting read
// stands for every change noticed meanwhile, since only the newest owner can still be read),
// unless the read under way outlasts `overtakeMilliseconds`, as one from an owner that never
// answers does. Our own write ends both. Pure bookkeeping for `QtClipboardBoard`, which runs
// the reads and the overtake timer; main thread.

#include <utility>

namespace Platform::linux_backend {

class SelectionReadQueue {
public:
    // How long a read under way may hold back the read of a newer change.
    static constexpr int overtakeMilliseconds = 1500;

    enum class Step {
        none,      // nothing to start
        startRead, // start a read of the owner now (overtaking one under way, if any)
        armTimer   // a read now waits: arm the overtake timer
    };

    // An owner change was noticed.
    Step noticed()
    {
        if (!reading_) {
            reading_ = true;
            return Step::startRead;
        }
        if (waiting_)
            return Step::none;
        waiting_ = true;
        return Step::armTimer;
    }
    // A read was started without a notice (the content found at start).
    void started() { reading_ = true; }
    // The latest read ended (read, no owner, no answer).
    Step finished()
    {
        if (std::exchange(waiting_, false))
            return Step::startRead; // reading_ stays
        reading_ = false;
        return Step::none;
    }
    // The overtake timer fired.
    Step overtakeDue()
    {
        if (!std::exchange(waiting_, false))
            return Step::none;
        return Step::startRead;
    }
    // Our own write took the selection: nothing read or waiting stands.
    void ownWrite()
    {
        reading_ = false;
        waiting_ = false;
    }
    bool isReading() const { return reading_; }
    bool isWaiting() const { return waiting_; }

private:
    bool reading_ = false;
    bool waiting_ = false;
};

} // namespace Platform::linux_backend
