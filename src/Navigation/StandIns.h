#pragma once

// Stand-ins for what the launch sequence needs of menu-bar navigation and global shortcuts
// until they are built.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include <memory>

#include "Floating/StatusItems/StatusItemHint.h"

// The main menu-bar item and its capsule panel of tools.
class CapsuleNavigation {
public:
    static CapsuleNavigation& shared();
    // Only in the shipping app or a prototype launch, and only while it has no item yet.
    void install();
    void show(bool fromMenuBar);
    bool isInstalled() const { return installed_; }

private:
    bool installed_ = false;
    QPointer<StatusItemHint> iconHint_;
};

// The global hot keys.
class GlobalShortcuts {
public:
    static GlobalShortcuts& shared();
    void installHandler();
    void registerAll();
    void observeToolSwitches();

private:
    bool handlerInstalled_ = false;
};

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
