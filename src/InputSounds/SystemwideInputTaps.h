#pragma once

#include "Platform/InputTap.h"

#include <memory>
#include <mutex>

// The system-wide key and button taps of the input sounds: subscriptions to the platform's
// listen-only input tap, whose thread calls `handle` for every press. Used from the main thread
// (start, stop) and the tap's thread (handle); a lock guards the two subscriptions.
class SystemwideInputTaps {
public:
    SystemwideInputTaps() = default;
    SystemwideInputTaps(const SystemwideInputTaps&) = delete;
    SystemwideInputTaps& operator=(const SystemwideInputTaps&) = delete;
    ~SystemwideInputTaps();

    // Creates the key tap (true) or the button tap (false) unless it exists; false when the
    // display offers no tap.
    bool start(bool keys);
    void stop(bool keys);
    bool isListening(bool keys) const;

    // What a tap does with one press: a button press clicks; a key press ticks by the sound
    // rules unless it is a modifier, a repeat or secure input is on.
    static void handle(const Platform::InputTap::Press& press);
    // The stored virtual key code the sound rules know a key class by.
    static int keyCode(Platform::InputTap::KeyKind key);

private:
    struct Tap {
        int token = 0;
        // The tap subscribed to: a tap replaced since (tests install new services) is gone.
        std::weak_ptr<Platform::InputTap> tap;
        bool exists() const { return token != 0 && !tap.expired(); }
    };
    mutable std::mutex lock_;
    Tap keyTap_;
    Tap mouseTap_;
};
