#pragma once

#include <QString>

#include <functional>
#include <vector>

// A tool's model reduced to its on/off switch ("<tool>.enabled", on when missing).
class ToolSwitch {
public:
    explicit ToolSwitch(const QString& key);
    bool isEnabled() const { return enabled_; }
    // Writes the key and tells every observer, only on a change.
    void setEnabled(bool enabled);
    void observeChanges(std::function<void()> observer)
    {
        observers_.push_back(std::move(observer));
    }

private:
    bool enabled_ = true;
    QString key_;
    std::vector<std::function<void()>> observers_;
};
