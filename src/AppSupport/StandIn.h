#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

// Placeholders for services whose subsystems are not built yet. Each one does only what its
// callers rely on and notes the call in the "launch" log, so the launch order can be checked.
namespace StandIn {
void record(const QString& call);
} // namespace StandIn

// A shared controller that is handed the app model at launch, keeps it weakly, and stops the
// app with "<Name> used before configure(appModel:)" when used without it.
class ConfiguredController {
public:
    explicit ConfiguredController(QString name) : name_(std::move(name)) {}
    virtual ~ConfiguredController() = default;

    void configure(QObject* appModel);
    bool isConfigured() const { return !appModel_.isNull(); }
    // The model, or a fatal stop naming this controller.
    QObject* requireAppModel() const;
    const QString& name() const { return name_; }

private:
    QString name_;
    QPointer<QObject> appModel_;
};

// The shared instance of a configured controller.
template <typename Derived> class SharedController : public ConfiguredController {
public:
    using ConfiguredController::ConfiguredController;
    static Derived& shared()
    {
        static Derived instance;
        return instance;
    }
};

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

// A sync service that polls every 5 s while started; each tick is one poll.
class PollingSync {
public:
    explicit PollingSync(QString name) : name_(std::move(name)) {}
    virtual ~PollingSync();
    // Replaces any running poll timer with a new one.
    void startSync();
    // Invalidates and clears the poll timer.
    void stopSync();
    bool hasPollTimer() const { return timer_ != nullptr; }
    int timersStarted() const { return timersStarted_; }
    virtual void pollOnce() {}

private:
    QString name_;
    QObject* timer_ = nullptr;
    int timersStarted_ = 0;
};
