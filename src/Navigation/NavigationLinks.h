#pragma once

#include "AppSupport/SettingsTab.h"
#include "InputSounds/SoundUtility.h"
#include "Navigation/KeyCombo.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;

// What the navigation and the global shortcuts need of the tools, handed in by the app at
// launch (this floor may not reach the app model). Every switch that is not handed in counts
// as on; every action that is not handed in does nothing. The app calls `switchesChanged()`
// after any tool switch changes, and the global shortcuts and the navigation follow.
class NavigationLinks : public QObject {
    Q_OBJECT
public:
    static NavigationLinks& shared();

    // Each tool's on/off switch, by the settings page that holds it, as the app's tool table
    // hands them in (Weather & Calendar has two, one per page; the sound utilities' are the
    // Keyboard and Mouse pages').
    QHash<SettingsTab, std::function<bool()>> switches;
    bool isOn(SettingsTab page) const { return isOn(switches.value(page)); }
    static bool isOn(const std::function<bool()>& source) { return !source || source(); }

    // The clipboard's own hot key while it holds one (its switch is read by the caller).
    std::function<std::optional<KeyCombo>()> clipboardHotkey;
    // Queues a paste of the history item at this position (1 is the 2nd newest).
    std::function<void(int position)> quickPaste;
    // The clipboard tool's collection tab: true for Kavo List.
    std::function<void(bool kavoList)> setCollectionTab;
    // The Desktop tool: its folder's file categories (raw values, in order), the selected one
    // and selecting one.
    std::function<QStringList()> desktopCategories;
    std::function<std::optional<QString>()> desktopSelected;
    std::function<void(const QString& category)> selectDesktopCategory;
    // KavoLaunch: closing its browsed folders and choosing its section ("apps", "files",
    // "recents").
    std::function<void()> closeLaunchFolders;
    std::function<void(const QString& section)> setLaunchSection;
    // Opens the settings window on its General page, beside nothing.
    std::function<void()> openGeneralSettings;
    // The sound utilities: whether one is on, and switching it.
    std::function<bool(SoundUtility)> soundIsOn;
    std::function<void(SoundUtility, bool on)> setSoundOn;

    // Closes the Shelf's panel (before the navigation opens).
    std::function<void()> dismissShelf;

    void switchesChanged() { emit toolSwitchesChanged(); }
    // Drops everything handed in (tests).
    void reset();

signals:
    void toolSwitchesChanged();
};
