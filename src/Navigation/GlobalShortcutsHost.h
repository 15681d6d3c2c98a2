#pragma once

#include "AppSupport/Installed.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ShortcutAction.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// What the global shortcuts ask of the world around them: the desktop's own key combinations
// beyond the built-in ones (none here: there is no system file to read) and what a performed
// action does (open, raise or hide a tool, show or hide the navigation, queue a quick paste).
// The self-check and tests install a `ScriptedGlobalShortcutsHost`. Main thread only.
class GlobalShortcutsHost : public Installed<GlobalShortcutsHost> {
public:
    virtual ~GlobalShortcutsHost() = default;

    virtual QList<std::pair<KeyCombo, QString>> systemShortcuts() const { return {}; }
    virtual void perform(ShortcutAction action);
};

// A host whose answers are given: each function set replaces the real answer, the others stay
// real.
class ScriptedGlobalShortcutsHost final : public GlobalShortcutsHost {
public:
    std::function<QList<std::pair<KeyCombo, QString>>()> systemShortcutsSource;
    // Replaces whatever a performed action would do.
    std::function<void(ShortcutAction)> performOverride;

    QList<std::pair<KeyCombo, QString>> systemShortcuts() const override
    {
        return systemShortcutsSource ? systemShortcutsSource()
                                     : GlobalShortcutsHost::systemShortcuts();
    }
    void perform(ShortcutAction action) override
    {
        if (performOverride)
            performOverride(action);
        else
            GlobalShortcutsHost::perform(action);
    }
};
