#pragma once

// Stand-ins for what the launch sequence needs of the menu-bar item shelf until it is built.

#include "AppSupport/SettingsTab.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

enum class Tier { shown, hidden, alwaysHidden };
enum class PermissionState { granted, notGranted };

// The Shelf model; with no Shelf yet it tracks no items and is off.
class OrganizerModel : public QObject {
    Q_OBJECT
public:
    static OrganizerModel& shared();
    QStringList items(Tier tier) const;
    PermissionState fullDiskAccessPermission() const { return PermissionState::notGranted; }
    bool isEnabled() const { return false; }
    void startScanning();
    std::function<void()> onOwnModuleTiersChanged;
};

class QMenu;
#include "Floating/StatusItems/StatusItemHint.h"

// The Shelf's status item and divider items.
class MenuBarController {
public:
    static MenuBarController& shared();
    std::function<bool(Tier)> sectionHasItems;
    // Gives the Shelf's item its face the first time (image, hint, app menu on a right click).
    void reconcile();
    void stop();
    // The app's right-click menu of its status items; its Settings item opens `settingsTab`.
    QMenu* makeAppMenu(SettingsTab settingsTab) const;

private:
    void refreshAppearance();
    QPointer<StatusItemHint> shelfHint_;
};

// The live Shelf run of prototype launches.
namespace LiveShelf {
void startIfRequested(OrganizerModel& model);
void stop();
} // namespace LiveShelf

// "--dump-items": describes the menu-bar items on standard output.
namespace DumpItems {
void runIfRequested(OrganizerModel& model);
} // namespace DumpItems

// The system menu-bar allow list.
namespace MenuBarAllowList {
void apply(const QSet<QString>& hiding);
// Whether the list reads without error.
bool read();
} // namespace MenuBarAllowList

// The marker a dragged Shelf tile carries.
namespace ItemDrag {
// Whether a drag's plain text is a Shelf tile: the JSON form of a menu-bar item id, an object
// with the strings "bundleID" and "itemLabel".
bool isInternalShelfDrag(const QString& plainString);
} // namespace ItemDrag
