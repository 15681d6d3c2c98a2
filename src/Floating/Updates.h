#pragma once

#include <QString>

// The update hook. It only ever checks the configured feed and tells the user of a newer
// version; it never downloads or runs anything.
class Updates {
public:
    static Updates& shared();
    // The information list names an update feed ("UpdateFeedURL").
    static bool feedConfigured();
    // Whether the checks may run in this kind of run at all.
    static bool mayRun();

    void start();
    void checkForUpdates();
    bool isStarted() const { return started_; }

private:
    bool started_ = false;
};
