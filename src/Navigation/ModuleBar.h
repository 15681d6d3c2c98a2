#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// One menu-bar icon per tool, in runs that are neither the shipping app nor a prototype.
class ModuleBar {
public:
    static ModuleBar& shared();
    void configure(QObject* appModel);
    void applyVisibility();
    // Sets the Timer icon's title: one space and the most urgent session's text, or empty.
    // The text comes from `timerIconText`, which the app sets (none: empty).
    void updateTimerIcon();
    std::function<std::optional<QString>()> timerIconText;
    const QString& timerIconTitle() const { return timerIconTitle_; }

private:
    QPointer<QObject> appModel_;
    QString timerIconTitle_;
};
