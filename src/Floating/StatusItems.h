#pragma once

// The app's menu-bar status items by role. Stand-in until the status-item registry exists:
// it only notes that the core items were asked for.
class StatusItems {
public:
    static StatusItems& shared();
    void installCore();
    bool coreInstalled() const { return installed_; }

private:
    bool installed_ = false;
};
