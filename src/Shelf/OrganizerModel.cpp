#include "Shelf/OrganizerModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/MenuBarAllowListStore.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/System.h"
#include "Platform/UserDefaults.h"
#include "Shelf/AllowListOpening.h"
#include "Shelf/LiveShelf.h"
#include "Shelf/MenuBarAllowList.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/MenuBarItemMover.h"
#include "Shelf/OrganizerStore.h"
#include "Shelf/OwnModuleItems.h"
#include "Shelf/ShelfIconCache.h"
#include "Shelf/ShelfLayoutProbes.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

std::unique_ptr<OrganizerModel>& sharedModel()
{
    static std::unique_ptr<OrganizerModel> model;
    return model;
}

void moveLog(const QString& message)
{
    Platform::log().info(QStringLiteral("move"), message);
}

bool isOwnModuleItem(const MenuBarItemID& id)
{
    return OwnModuleItems::module(id).has_value();
}

qint64 monotonicNow()
{
    return Platform::clock().monotonicMilliseconds();
}

// The spacing of passes is about this process's own load, not the user's clock.
qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

QString frameText(const QRectF& frame)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

OrganizerModel& OrganizerModel::shared()
{
    auto& model = sharedModel();
    if (!model)
        model.reset(new OrganizerModel());
    return *model;
}

void OrganizerModel::resetSharedForTesting()
{
    sharedModel().reset();
    MenuBarAllowList::forgetLoggedLine();
}

OrganizerModel::OrganizerModel()
{
    permission_ = Permission::currentState();
    screenRecordingPermission_ = ScreenRecordingPermission::currentState();
    fullDiskAccessPermission_ = Platform::System::isGeneration27OrLater()
                                    ? FullDiskAccessPermission::currentState()
                                    : PermissionState::granted;
    enabled_ = Platform::userDefaults().optionalBool(enabledKey).value_or(true);
    const auto stored = Platform::userDefaults().value(enabledKey);
    enabled_ = stored && stored->isBool() ? stored->toBool() : true;
    assignments_ = OrganizerStore::load(&lostArrangement_);
    resetUnmanageable();
}

OrganizerModel::~OrganizerModel()
{
    qDeleteAll(openings_);
}

void OrganizerModel::setAssignments(const TierAssignments& assignments)
{
    if (assignments == assignments_)
        return;
    assignments_ = assignments;
    emit assignmentsChanged();
    emit changed();
}

void OrganizerModel::setDiscovered(const QList<DiscoveredItem>& discovered)
{
    if (discovered == discovered_)
        return;
    discovered_ = discovered;
    emit discoveredChanged();
    emit changed();
}

void OrganizerModel::setPermission(PermissionState* field, PermissionState value)
{
    if (*field == value)
        return;
    *field = value;
    emit permissionsChanged();
    emit changed();
}

void OrganizerModel::save()
{
    OrganizerStore::save(assignments_);
    applyBarOrder();
}

void OrganizerModel::runTiersChanged()
{
    if (onOwnModuleTiersChanged)
        onOwnModuleTiersChanged();
}

bool OrganizerModel::isScratchRunWithoutLiveShelf() const
{
    return AppStoreOverride::isOverridden() && !LiveShelf::isActive();
}

void OrganizerModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    emit enabledChanged();
    emit changed();
    if (AppStoreOverride::isOverridden())
        return;
    if (enabled) {
        startScanning();
        MenuBarController::shared().start();
        return;
    }
    stopScanning();
    MenuBarController::shared().stop();
    if (Platform::System::isGeneration27OrLater() &&
        fullDiskAccessPermission_ == PermissionState::granted)
        MenuBarAllowList::apply({});
    // The shown tier's order no longer applies either: the bar keeps it, which is harmless.
}

QList<TrackedItem> OrganizerModel::items(Tier tier) const
{
    QList<TrackedItem> result = assignments_.itemsIn(tier);
    result.removeIf([](const TrackedItem& item) { return !isManageable(item.itemID); });
    return result;
}

Tier OrganizerModel::tier(OwnModule module) const
{
    const MenuBarItemID id = OwnModuleItems::itemID(module);
    for (const auto& item : assignments_.items) {
        if (item.itemID == id)
            return item.tier;
    }
    return Tier::visible;
}

void OrganizerModel::setTier(Tier tier, const MenuBarItemID& id)
{
    if (!isManageable(id) && tier != Tier::visible)
        return;
    TierAssignments changed = assignments_;
    changed.setTier(tier, id);
    setAssignments(changed);
    save();
    runTiersChanged();
    if (Platform::System::isGeneration27OrLater()) {
        applyMenuBarAllowList();
        return;
    }
    MenuBarController::shared().reconcile();
    if (const auto info = discoveredInfo(id))
        attemptPhysicalMove(id, tier, *info, false);
    else
        moveLog(QStringLiteral("physical move skipped: not currently discovered, id=%1")
                    .arg(id.printed()));
}

void OrganizerModel::move(const MenuBarItemID& id, qsizetype index)
{
    TierAssignments changed = assignments_;
    changed.move(id, index);
    setAssignments(changed);
    save();
    runTiersChanged();
}

void OrganizerModel::reloadAssignments()
{
    bool lost = false;
    setAssignments(OrganizerStore::load(&lost));
    lostArrangement_ = lostArrangement_ || lost;
    resetUnmanageable();
}

void OrganizerModel::resetUnmanageable()
{
    TierAssignments changed = assignments_;
    bool any = false;
    for (const auto& item : assignments_.items) {
        if (!isManageable(item.itemID) && item.tier != Tier::visible) {
            changed.setTier(Tier::visible, item.itemID);
            any = true;
        }
    }
    if (!any)
        return;
    setAssignments(changed);
    OrganizerStore::save(assignments_);
}

bool OrganizerModel::isManageable(const MenuBarItemID& id)
{
    if (!RunKinds::hasFloatingTools())
        return true;
    if (isOwnModuleItem(id))
        return false;
    return !id.bundleID.toLower().startsWith(RunKinds::shippingBundleIdentifier);
}

std::optional<DiscoveredItem> OrganizerModel::discoveredInfo(const MenuBarItemID& id) const
{
    for (const auto& item : discovered_) {
        if (item.itemID == id)
            return item;
    }
    return std::nullopt;
}

std::optional<DiscoveredItem> OrganizerModel::displayInfo(const MenuBarItemID& id,
                                                          const RunningApps* running) const
{
    if (const auto module = OwnModuleItems::module(id))
        return OwnModuleItems::display(*module);
    if (auto info = discoveredInfo(id))
        return info;
    if (id.bundleID.startsWith(QStringLiteral("com.apple.")))
        return std::nullopt;
    const RunningApps apps = running ? RunningApps{} : scanner_.runningApps();
    const RunningApps& map = running ? *running : apps;
    const auto it = map.constFind(id.bundleID);
    if (it == map.constEnd())
        return std::nullopt;
    return DiscoveredItem{id, it->name.isEmpty() ? id.bundleID : it->name, it->icon, {}, it->pid,
                          {}};
}

bool OrganizerModel::isOnScreen(const QRectF& frame)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    const QPointF centre = frame.center();
    for (const auto& screen : Platform::screens().screens()) {
        const auto flipped = ScreenCoordinates::flip(
            QRectF(screen.frame.x, screen.frame.y, screen.frame.width, screen.frame.height));
        if (flipped && flipped->contains(centre))
            return true;
    }
    return false;
}

// ---- the rescan cycle ----

void OrganizerModel::startScanning()
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("OrganizerModel.startScanning"));
    ShelfLayoutProbes::install(*this);
    rescanTimer_ = std::make_unique<QTimer>();
    rescanTimer_->setSingleShot(true);
    QPointer<OrganizerModel> self(this);
    connect(rescanTimer_.get(), &QTimer::timeout, this, [self] {
        if (!self)
            return;
        if (self->noticePending_)
            self->lastNoticePass_ = steadyNow();
        self->noticePending_ = false;
        self->rescan();
    });
    // The tray and the allow list say when they change, so a quiet bar costs nothing; the
    // rhythm only runs while a pass leaves work behind (see rescan()).
    const auto services = Platform::installed();
    const auto schedule = [self] {
        if (self)
            self->rescanOnNotice();
    };
    if (services.menuBarItems)
        rescanConnections_.append(connect(services.menuBarItems.get(),
                                          &Platform::MenuBarItems::itemsChanged, this, schedule));
    if (services.menuBarAllowListStore)
        rescanConnections_.append(connect(services.menuBarAllowListStore.get(),
                                          &Platform::MenuBarAllowListStore::changed, this,
                                          schedule));
    rescan();
}

void OrganizerModel::stopScanning()
{
    for (const auto& connection : std::as_const(rescanConnections_))
        disconnect(connection);
    rescanConnections_.clear();
    rescanTimer_.reset();
}

bool OrganizerModel::isRescanDue() const
{
    return rescanTimer_ && rescanTimer_->isActive();
}

void OrganizerModel::rescanOnNotice()
{
    // A tray icon that animates announces a change many times a second: passes that follow
    // notices keep the old rhythm apart, the first after a quiet spell runs almost at once.
    qint64 delay = changeSettleInterval;
    if (lastNoticePass_)
        delay = std::max(delay, *lastNoticePass_ + rescanInterval - steadyNow());
    noticePending_ = true;
    scheduleRescan(int(delay));
}

void OrganizerModel::scheduleRescan(int milliseconds)
{
    if (!rescanTimer_)
        return;
    // An earlier pass already due keeps its time: a burst of notices is one pass.
    if (rescanTimer_->isActive() && rescanTimer_->remainingTime() <= milliseconds)
        return;
    rescanTimer_->start(milliseconds);
}

void OrganizerModel::rescan()
{
    bool workLeft = false;
    setPermission(&permission_, Permission::currentState());

    TierAssignments own = assignments_;
    if (own.reconcile(OwnModuleItems::allItemIDs())) {
        setAssignments(own);
        save();
    }

    const qint64 now = monotonicNow();
    if (!lastScreenRecordingCheck_ || now - *lastScreenRecordingCheck_ > permissionCheckInterval) {
        setPermission(&screenRecordingPermission_, ScreenRecordingPermission::currentState());
        lastScreenRecordingCheck_ = now;
    }
    if (Platform::System::isGeneration27OrLater() &&
        (!lastFullDiskAccessCheck_ || now - *lastFullDiskAccessCheck_ > permissionCheckInterval)) {
        setPermission(&fullDiskAccessPermission_, FullDiskAccessPermission::currentState());
        lastFullDiskAccessCheck_ = now;
    }

    if (permission_ != PermissionState::granted) {
        moveLog(QStringLiteral("rescan skipped: Accessibility not granted, screenRecording=%1")
                    .arg(screenRecordingPermission_ == PermissionState::granted
                             ? QStringLiteral("granted")
                             : QStringLiteral("not granted")));
        setDiscovered({});
    } else {
        const QList<DiscoveredItem> scanned = scanner_.scan();
        pruneStaleSingleItemDuplicates(scanned);
        merge(scanned, scanner_.unplacedItems());
        workLeft = captureShelfIcon(scanned);
        QList<MenuBarItemID> ids;
        for (const auto& item : scanned)
            ids.append(item.itemID);
        TierAssignments changed = assignments_;
        if (changed.reconcile(ids)) {
            setAssignments(changed);
            save();
        }
        enforceHiddenTiers();
    }
    runTiersChanged();

    // Without the allow list the bar follows the tiers by moves that are throttled and may
    // miss, and permissions granted later are seen only by a pass: the old rhythm stays there.
    // With it, a pass is needed again only while icons wait for capture or openings run.
    if (!Platform::System::isGeneration27OrLater() || permission_ != PermissionState::granted ||
        !movesInFlight_.isEmpty() || !openings_.isEmpty())
        workLeft = true;
    if (workLeft)
        scheduleRescan(rescanInterval);
}

void OrganizerModel::pruneStaleSingleItemDuplicates(const QList<DiscoveredItem>& scanned)
{
    QHash<QString, QList<MenuBarItemID>> byBundle;
    QStringList order;
    for (const auto& item : scanned) {
        if (!byBundle.contains(item.itemID.bundleID))
            order.append(item.itemID.bundleID);
        byBundle[item.itemID.bundleID].append(item.itemID);
    }
    QHash<QString, MenuBarItemID> single;
    for (const QString& bundle : order) {
        if (byBundle.value(bundle).size() == 1)
            single.insert(bundle, byBundle.value(bundle).first());
    }
    if (single.isEmpty())
        return;

    TierAssignments changed = assignments_;
    bool any = false;
    for (auto it = single.constBegin(); it != single.constEnd(); ++it) {
        const MenuBarItemID& current = it.value();
        QList<qsizetype> stale;
        for (qsizetype i = 0; i < changed.items.size(); ++i) {
            const auto& entry = changed.items[i];
            if (entry.itemID.bundleID == it.key() && entry.itemID != current)
                stale.append(i);
        }
        if (stale.isEmpty())
            continue;
        any = true;
        QList<qsizetype> removals = stale;
        if (!changed.contains(current)) {
            changed.items[stale.first()].itemID = current;
            removals.removeFirst();
        }
        for (auto r = removals.crbegin(); r != removals.crend(); ++r)
            changed.items.removeAt(*r);
    }
    if (!any)
        return;
    QList<DiscoveredItem> kept = discovered_;
    kept.removeIf([&](const DiscoveredItem& item) {
        const auto it = single.constFind(item.itemID.bundleID);
        return it != single.constEnd() && item.itemID != it.value();
    });
    setAssignments(changed);
    setDiscovered(kept);
    save();
}

void OrganizerModel::merge(const QList<DiscoveredItem>& scanned,
                           const QList<DiscoveredItem>& unplaced)
{
    QHash<MenuBarItemID, DiscoveredItem> byID;
    for (const auto& item : discovered_)
        byID.insert(item.itemID, item);
    for (const auto& item : scanned)
        byID.insert(item.itemID, item);
    // An item hidden in an earlier run has no sighting in this one: it is registered, but out
    // of the bar. A tracked one counts as found, so every Shelf list shows it after a restart;
    // a last sighting from this run, with its frame, stays as it is.
    for (const auto& item : unplaced) {
        if (!byID.contains(item.itemID) && assignments_.contains(item.itemID))
            byID.insert(item.itemID, item);
    }
    const RunningApps running = scanner_.runningApps();
    QList<DiscoveredItem> result;
    for (const auto& item : std::as_const(byID)) {
        if (running.contains(item.itemID.bundleID))
            result.append(item);
    }
    const auto byPrinted = [](const DiscoveredItem& a, const DiscoveredItem& b) {
        return a.itemID.printed() < b.itemID.printed();
    };
    std::sort(result.begin(), result.end(), byPrinted);
    QList<DiscoveredItem> current = discovered_;
    std::sort(current.begin(), current.end(), byPrinted);
    if (result == current)
        return;
    setDiscovered(result);
}

bool OrganizerModel::captureShelfIcon(const QList<DiscoveredItem>& scanned)
{
    if (!RunKinds::hasFloatingTools() || screenRecordingPermission_ != PermissionState::granted)
        return false;
    auto& cache = ShelfIconCache::shared();
    for (const auto& item : scanned) {
        if (isOnScreen(item.frame) && !cache.hasGlyph(item.itemID)) {
            // At most one capture per pass: the next pass takes the next icon.
            cache.captureIfNeeded(item.itemID, item.pid, item.frame);
            return true;
        }
    }
    return false;
}

void OrganizerModel::applyBarOrder()
{
    const auto items = Platform::installed().menuBarItems;
    if (!items || !items->isHosting() || isScratchRunWithoutLiveShelf())
        return;
    QStringList handles;
    for (const auto& item : assignments_.itemsIn(Tier::visible)) {
        const auto info = discoveredInfo(item.itemID);
        if (!info)
            continue;
        if (const auto handle = scanner_.handle(item.itemID, info->pid))
            handles.append(*handle);
    }
    items->setOrder(handles);
}

// ---- making the bar follow the tiers ----

void OrganizerModel::enforceHiddenTiers()
{
    if (Platform::System::isGeneration27OrLater()) {
        applyMenuBarAllowList();
        return;
    }
    for (const Tier tier : {Tier::hidden, Tier::alwaysHidden}) {
        for (const auto& item : assignments_.itemsIn(tier)) {
            if (const auto info = discoveredInfo(item.itemID))
                attemptPhysicalMove(item.itemID, tier, *info, true);
        }
    }
}

void OrganizerModel::applyMenuBarAllowList()
{
    if (fullDiskAccessPermission_ != PermissionState::granted || isScratchRunWithoutLiveShelf())
        return;
    QSet<QString> shown;
    for (const auto& item : assignments_.itemsIn(Tier::visible)) {
        if (!isOwnModuleItem(item.itemID) && discoveredInfo(item.itemID))
            shown.insert(item.itemID.bundleID);
    }
    QSet<QString> hidden;
    for (const Tier tier : {Tier::hidden, Tier::alwaysHidden}) {
        for (const auto& item : assignments_.itemsIn(tier)) {
            if (!isOwnModuleItem(item.itemID))
                hidden.insert(item.itemID.bundleID);
        }
    }
    MenuBarAllowList::apply(hidden - shown - interactionAllowed_);
}

bool OrganizerModel::isHiddenThroughAllowList(const QString& bundleID) const
{
    if (fullDiskAccessPermission_ != PermissionState::granted || isScratchRunWithoutLiveShelf())
        return false;
    for (const auto& item : assignments_.itemsIn(Tier::visible)) {
        if (item.itemID.bundleID == bundleID && !isOwnModuleItem(item.itemID) &&
            discoveredInfo(item.itemID))
            return false;
    }
    for (const Tier tier : {Tier::hidden, Tier::alwaysHidden}) {
        for (const auto& item : assignments_.itemsIn(tier)) {
            if (item.itemID.bundleID == bundleID)
                return true;
        }
    }
    return false;
}

void OrganizerModel::attemptPhysicalMove(const MenuBarItemID& id, Tier tier,
                                         const DiscoveredItem& info, bool throttled)
{
    if (tier == Tier::visible)
        return;
    if (screenRecordingPermission_ != PermissionState::granted) {
        moveLog(QStringLiteral("physical move skipped: Screen Recording not granted (needed to "
                               "find the item's CGWindowID), id=%1")
                    .arg(id.printed()));
        return;
    }
    if (info.frame == QRectF()) {
        moveLog(QStringLiteral("physical move skipped: AX position/size unavailable (frame is "
                               "zero), id=%1")
                    .arg(id.printed()));
        return;
    }
    const auto destination = MenuBarController::shared().destination(tier);
    if (!destination) {
        moveLog(QStringLiteral(
                    "physical move skipped: couldn't read Organizer's own divider position, id=%1")
                    .arg(id.printed()));
        return;
    }
    if (info.frame.right() <= destination->x())
        return;
    const qint64 now = monotonicNow();
    if (throttled) {
        if (movesInFlight_.contains(id))
            return;
        const auto last = lastMoveAttempt_.constFind(id);
        if (last != lastMoveAttempt_.constEnd() && now - *last < moveThrottle)
            return;
    }
    lastMoveAttempt_.insert(id, now);
    movesInFlight_.insert(id);
    moveLog(QStringLiteral("physical move starting, destination (%1, %2), id=%3")
                .arg(destination->x())
                .arg(destination->y())
                .arg(id.printed()));
    QPointer<OrganizerModel> self(this);
    const QPointF to = *destination;
    QTimer::singleShot(0, this, [self, id, info, to] {
        if (!self)
            return;
        const bool moved = MenuBarItemMover::move(info, to, self->scanner_);
        moveLog(
            QStringLiteral("physical move %1, id=%2")
                .arg(moved ? QStringLiteral("succeeded") : QStringLiteral("failed"), id.printed()));
        self->movesInFlight_.remove(id);
    });
}

// ---- opening items ----

void OrganizerModel::activate(const MenuBarItemID& id)
{
    if (const auto module = OwnModuleItems::module(id)) {
        if (openOwnModule)
            openOwnModule(*module);
        return;
    }
    if (Platform::System::isGeneration27OrLater() &&
        (interactionAllowed_.contains(id.bundleID) || isHiddenThroughAllowList(id.bundleID))) {
        openThroughAllowList(id);
        return;
    }
    const auto info = discoveredInfo(id);
    if (!info) {
        moveLog(
            QStringLiteral("activate skipped: not currently discovered, id=%1").arg(id.printed()));
        return;
    }
    if (scanner_.press(id, info->pid)) {
        moveLog(QStringLiteral("activate succeeded via AXPress, id=%1").arg(id.printed()));
        return;
    }
    // A tray item has no second way in: its Activate is what a click sends.
    moveLog(QStringLiteral("AXPress failed, falling back to a synthetic click, id=%1")
                .arg(id.printed()));
    moveLog(QStringLiteral("activate failed via synthetic click, id=%1").arg(id.printed()));
}

void OrganizerModel::openThroughAllowList(const MenuBarItemID& id)
{
    auto* opening = new AllowListOpening(*this, id);
    openings_.append(opening);
    opening->start();
}

void OrganizerModel::openingFinished(AllowListOpening* opening)
{
    openings_.removeOne(opening);
    opening->deleteLater();
}

QList<AllowListOpening*> OrganizerModel::openings() const
{
    return openings_;
}

// ---- self-check hooks ----

void OrganizerModel::setDiscoveredForTesting(const QList<DiscoveredItem>& items)
{
    setDiscovered(items);
    setPermission(&permission_, PermissionState::granted);
    QList<MenuBarItemID> ids;
    for (const auto& item : items)
        ids.append(item.itemID);
    TierAssignments changed = assignments_;
    if (changed.reconcile(ids)) {
        setAssignments(changed);
        save();
    }
}

void OrganizerModel::reconcileOwnModulesForTesting()
{
    TierAssignments changed = assignments_;
    if (changed.reconcile(OwnModuleItems::allItemIDs())) {
        setAssignments(changed);
        save();
    }
}
