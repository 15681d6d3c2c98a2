#pragma once

#include "AppSupport/SettingsTab.h"

#include <QIcon>

#include <functional>

class QMenu;

namespace Platform {
class StatusBarButton;
}

// The app menu of Tolvane's status items: "Settings…" (opening the given settings page),
// "Check for Updates…" while the update checks run, and "Quit Tolvane". The main item shows it
// with the General page, the Shelf's item with the Shelf page. Main thread only.
namespace AppMenu {

inline const QString settingsTitle = QStringLiteral("Settings…");
inline const QString checkForUpdatesTitle = QStringLiteral("Check for Updates…");
inline const QString quitTitle = QStringLiteral("Quit Tolvane");
// Between the button's bottom edge and the menu.
inline constexpr double offsetBelowButton = 4;

// A fresh menu, deleted when it closes; the caller shows it.
QMenu* make(SettingsTab settingsTab);
// Shows a fresh menu 4 pt below the button's left edge (at the pointer when the button is on
// no screen). The menu shown last, while it is open.
QMenu* popUp(const Platform::StatusBarButton& button, SettingsTab settingsTab);
QMenu* openMenu();

// The images the status items share: the app's own icon and the Shelf's symbol.
QIcon appIconImage();
QIcon shelfImage();
// Sets the button's image from `image` now and again each time the look changes, for an image
// drawn in the ink of the look it was made in (one that is not a template).
void followLook(Platform::StatusBarButton& button, const std::function<QIcon()>& image);

} // namespace AppMenu
