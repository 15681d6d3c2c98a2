#pragma once

// Stand-ins for what the launch sequence needs of menu-bar navigation and global shortcuts
// until they are built.

#include <QObject>
#include <QPointer>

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

private:
    QPointer<QObject> appModel_;
};
