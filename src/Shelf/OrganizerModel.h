#pragma once

#include "Floating/StatusItems/OwnModule.h"
#include "Shelf/DiscoveredItem.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/ShelfPermissions.h"
#include "ShelfKit/TierAssignments.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class AllowListOpening;
class QTimer;

// The Shelf's engine: the arrangement of menu-bar items in tiers ("Organizer.json"), the items
// the last scans found (`discovered`), the three permission states and the Shelf switch. While
// the Shelf is on it rescans when the tray or the allow list changes (every 2 s while a pass
// leaves work, and always where the allow list does not apply), makes the bar follow the tiers
// (through the allow list, or by dragging items past the dividers where the allow list does not
// apply) and opens items. The settings pane and the Shelf panel read it and call its operations;
// every change is announced through `changed()` (and a narrower signal), real changes only. One
// shared instance, main thread only.
class OrganizerModel final : public QObject {
    Q_OBJECT
public:
    static constexpr int rescanInterval = 2000;
    // How long a change notice waits for the rest of its burst before the pass runs.
    static constexpr int changeSettleInterval = 100;
    static constexpr qint64 permissionCheckInterval = 10000;
    static constexpr qint64 moveThrottle = 8000;
    static inline const QString enabledKey = QStringLiteral("organizer.enabled");

    static OrganizerModel& shared();
    // Builds the shared model afresh (reads the defaults and "Organizer.json" again).
    static void resetSharedForTesting();
    ~OrganizerModel() override;

    const TierAssignments& assignments() const { return assignments_; }
    const QList<DiscoveredItem>& discovered() const { return discovered_; }
    PermissionState permission() const { return permission_; }
    PermissionState screenRecordingPermission() const { return screenRecordingPermission_; }
    PermissionState fullDiskAccessPermission() const { return fullDiskAccessPermission_; }
    const QSet<QString>& interactionAllowed() const { return interactionAllowed_; }
    // The stored arrangement did not read this run: it started afresh, and the file goes aside.
    bool lostArrangement() const { return lostArrangement_; }
    const QSet<MenuBarItemID>& movesInFlight() const { return movesInFlight_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Runs after every tier change, move and rescan (the per-module icons follow it).
    std::function<void()> onOwnModuleTiersChanged;
    // Opens one of the app's own tools (the app wires it to its module bar).
    std::function<void(OwnModule)> openOwnModule;

    // The tier's entries the user may manage, in order: what every Shelf list shows.
    QList<TrackedItem> items(Tier tier) const;
    // The tier of a module's own icon; visible when it was never tracked.
    Tier tier(OwnModule module) const;
    // The user's one way to change a tier: saves, and makes the bar follow.
    void setTier(Tier tier, const MenuBarItemID& id);
    // Reorders within a tier: saves; the bar takes the new order of the shown tier.
    void move(const MenuBarItemID& id, qsizetype index);
    void reloadAssignments();

    using RunningApps = QHash<QString, MenuBarItemScanner::RunningApp>;
    // What the Shelf shows for an item: an own module's record, the last sighting, or the
    // running app with no frame; none otherwise.
    std::optional<DiscoveredItem> displayInfo(const MenuBarItemID& id,
                                              const RunningApps* running = nullptr) const;
    std::optional<DiscoveredItem> discoveredInfo(const MenuBarItemID& id) const;
    // Whether the user may put the item in a hiding tier (Tolvane's own icons may not, in the
    // shipping app and prototype launches).
    static bool isManageable(const MenuBarItemID& id);
    // Positive size and its centre on a connected screen (frames in the top-left space).
    static bool isOnScreen(const QRectF& frame);

    // A rescan now, then on every change the tray or the allow list announces.
    void startScanning();
    void stopScanning();
    bool isScanning() const { return rescanTimer_ != nullptr; }
    // A pass is waiting to run (a notice came, or the last pass left work).
    bool isRescanDue() const;
    void rescan();

    // Opens an item as a click in the bar would, also when it is hidden.
    void activate(const MenuBarItemID& id);
    void enforceHiddenTiers();
    void applyMenuBarAllowList();
    void attemptPhysicalMove(const MenuBarItemID& id, Tier tier, const DiscoveredItem& info,
                             bool throttled);
    bool isHiddenThroughAllowList(const QString& bundleID) const;

    // The openings through the allow list now running (their steps are public for tests).
    QList<AllowListOpening*> openings() const;

    void setDiscoveredForTesting(const QList<DiscoveredItem>& items);
    void reconcileOwnModulesForTesting();

signals:
    void changed();
    void assignmentsChanged();
    void discoveredChanged();
    void permissionsChanged();
    void enabledChanged();

private:
    friend class AllowListOpening;
    OrganizerModel();

    void setAssignments(const TierAssignments& assignments);
    void setDiscovered(const QList<DiscoveredItem>& discovered);
    void setPermission(PermissionState* field, PermissionState value);
    void save();
    void resetUnmanageable();
    void pruneStaleSingleItemDuplicates(const QList<DiscoveredItem>& scanned);
    void merge(const QList<DiscoveredItem>& scanned, const QList<DiscoveredItem>& unplaced);
    // True when it asked for a capture (the next pass may take another icon).
    bool captureShelfIcon(const QList<DiscoveredItem>& scanned);
    void scheduleRescan(int milliseconds);
    void rescanOnNotice();
    // The bar takes the shown tier's order (what a move of an item does on Linux).
    void applyBarOrder();
    void openThroughAllowList(const MenuBarItemID& id);
    void openingFinished(AllowListOpening* opening);
    void runTiersChanged();
    bool isScratchRunWithoutLiveShelf() const;

    TierAssignments assignments_;
    QList<DiscoveredItem> discovered_;
    PermissionState permission_ = PermissionState::notGranted;
    bool lostArrangement_ = false;
    PermissionState screenRecordingPermission_ = PermissionState::notGranted;
    PermissionState fullDiskAccessPermission_ = PermissionState::granted;
    MenuBarItemScanner scanner_;
    std::unique_ptr<QTimer> rescanTimer_;
    QList<QMetaObject::Connection> rescanConnections_;
    std::optional<qint64> lastNoticePass_;
    bool noticePending_ = false;
    QSet<MenuBarItemID> movesInFlight_;
    QHash<MenuBarItemID, qint64> lastMoveAttempt_;
    std::optional<qint64> lastScreenRecordingCheck_;
    std::optional<qint64> lastFullDiskAccessCheck_;
    QSet<QString> interactionAllowed_;
    bool enabled_ = true;
    QList<AllowListOpening*> openings_;
};

// The printed form of a frame in log lines: "(x, y, w, h)".
QString frameText(const QRectF& frame);
