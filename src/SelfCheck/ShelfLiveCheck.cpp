#include "SelfCheck/ShelfLiveCheck.h"

#include "AppSupport/CheckWaits.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Clipboard/ClipboardStore.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Platform/KeyEvents.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Spaces.h"
#include "Platform/System.h"
#include "SelfCheck/CollectionPasses.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/FloatingShelfOpener.h"
#include "Shelf/MenuBarAllowList.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/ShelfPermissions.h"
#include "Shelf/ShelfState.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ShelfLiveCheck {

namespace {

int failures = 0;

void say(const QString& text)
{
    Platform::log().info(QStringLiteral("shelf"), QStringLiteral("LIVECHECK ") + text);
}

void note(bool ok, const QString& message)
{
    if (!ok)
        ++failures;
    say((ok ? QStringLiteral("PASS ") : QStringLiteral("FAIL ")) + message);
}

QString optionalText(const std::optional<bool>& value)
{
    if (!value)
        return QStringLiteral("nil");
    return *value ? QStringLiteral("Optional(true)") : QStringLiteral("Optional(false)");
}

// An item's raised windows: its own menus and popups, and the menu we draw for it (a tray
// item's menu is drawn by the host, here).
int popups(qint64 pid)
{
    return FloatingCalculatorSelfTest::popupWindows(pid) +
           (QApplication::activePopupWidget() ? 1 : 0);
}

bool fullScreen()
{
    auto& spaces = Platform::spaces();
    return spaces.isAvailable() && spaces.isFullScreenSpace();
}

void run(QPointer<OrganizerModel> organizer)
{
    say(QStringLiteral("start"));
    while (fullScreen())
        CheckWaits::sleep(1000);
    CheckWaits::sleep(4000);
    if (!organizer)
        return;
    if (!Platform::System::isGeneration27OrLater() || !MenuBarAllowList::read() ||
        Permission::currentState() != PermissionState::granted) {
        note(false, QStringLiteral("permissions: Accessibility and the menu bar list (Full Disk "
                                   "Access) are required"));
        return;
    }
    QList<DiscoveredItem> found;
    for (const QString& target : targets()) {
        for (const DiscoveredItem& item : organizer->discovered()) {
            if (item.itemID.bundleID == target) {
                found.append(item);
                break;
            }
        }
    }
    QStringList names;
    for (const auto& item : found)
        names.append(item.appName);
    note(found.size() == 3,
         QStringLiteral("discovered ") + names.join(QStringLiteral(", ")) +
             QStringLiteral(" among %1 items").arg(organizer->discovered().size()));
    if (found.isEmpty())
        return;
    for (const auto& item : found)
        organizer->setTier(Tier::hidden, item.itemID);
    CheckWaits::sleep(3000);
    for (const auto& item : found) {
        const auto allowed = MenuBarAllowList::isAllowed(item.itemID.bundleID);
        note(allowed == false, item.appName +
                                   QStringLiteral(" moved to the Shelf: switched off in the menu "
                                                  "bar (allowed=") +
                                   optionalText(allowed) + u')');
    }
    say(QStringLiteral("HIDDEN-WINDOW the three apps are hidden now (pausing 6 s)"));
    CheckWaits::sleep(6000);
    auto& controller = MenuBarController::shared();
    controller.setRevealed(!controller.isRevealed());
    CheckWaits::sleep(1000);
    for (const auto& item : found)
        note(iconKind(*organizer, item.itemID.bundleID, item.itemID.itemLabel) ==
                 QStringLiteral("app"),
             item.appName + QStringLiteral(" is in the Shelf with its app icon (") +
                 iconKind(*organizer, item.itemID.bundleID, item.itemID.itemLabel) + u')');

    const DiscoveredItem first = found.first();
    const auto setVisible = [&] {
        for (const auto& item : found)
            if (organizer)
                organizer->setTier(Tier::visible, item.itemID);
    };
    if (iconKind(*organizer, first.itemID.bundleID, first.itemID.itemLabel) !=
        QStringLiteral("missing")) {
        const int before = popups(first.pid);
        FloatingShelf::shared().dismiss();
        FloatingShelfOpener::current().open(first.itemID);
        int last = before;
        for (int attempt = 0; attempt < 40 && last <= before; ++attempt) {
            CheckWaits::sleep(200);
            last = popups(first.pid);
        }
        const auto* shelf = FloatingShelf::shared().panel();
        note(!shelf || !shelf->isVisible(), QStringLiteral("the Shelf closed after the click"));
        note(last > before,
             first.appName + QStringLiteral("'s real menu or popover opened (%1 window(s))")
                                 .arg(popups(first.pid)));
        note(MenuBarAllowList::isAllowed(first.itemID.bundleID) == true,
             QStringLiteral("its real icon is shown while the menu is open"));
        // The menu holds the keyboard: Escape goes to whichever program shows it.
        Platform::keyEvents().post(QStringLiteral("Escape"), 0);
        CheckWaits::sleep(1500);
        if (popups(first.pid) > before)
            say(QStringLiteral("INFO the popover didn't close on Escape \u2014 close it by "
                               "clicking elsewhere"));
        bool back = false;
        for (int attempt = 0; attempt < 100 && !back; ++attempt) {
            CheckWaits::sleep(300);
            back = popups(first.pid) <= before &&
                   MenuBarAllowList::isAllowed(first.itemID.bundleID) == false;
        }
        note(back, QStringLiteral("after the menu closed, ") + first.appName +
                       QStringLiteral("'s icon went back to the Shelf (hidden)"));
    }
    setVisible();
    CheckWaits::sleep(3000);
    for (const auto& item : found)
        note(MenuBarAllowList::isAllowed(item.itemID.bundleID) == true,
             item.appName + QStringLiteral(" moved back to Active: shown in the menu bar again"));
    say(QStringLiteral("done failures=%1").arg(failures));
}

} // namespace

const QStringList& builtInTargets()
{
    static const QStringList ids{QStringLiteral("meteo-qt"), QStringLiteral("exchange-rates"),
                                 QStringLiteral("nextcloud")};
    return ids;
}

QStringList targets()
{
    if (RunKinds::isPrototypeLaunch())
        if (const auto ids =
                Platform::process().environmentValue(QStringLiteral("TOLVANE_LIVECHECK_IDS")))
            return ids->split(u',', Qt::SkipEmptyParts);
    return builtInTargets();
}

QString iconKind(const OrganizerModel&, const QString& bundleID, const QString& itemLabel)
{
    for (const auto& entry : FloatingShelf::shared().state().entries()) {
        if (entry.id.bundleID == bundleID && entry.id.itemLabel == itemLabel)
            return FloatingCalculatorSelfTest::iconKind(entry);
    }
    return QStringLiteral("missing");
}

void runIfRequested(OrganizerModel& organizer)
{
    LaunchLog::record(QStringLiteral("ShelfLiveCheck.runIfRequested"));
    auto& process = Platform::process();
    if (!RunKinds::isPrototypeLaunch() || RunKinds::isShippingApp() ||
        process.hasArgument(QStringLiteral("--floating-selftest")) ||
        process.hasArgument(QStringLiteral("--no-live-shelf")) ||
        !process.hasArgument(QStringLiteral("--shelf-livecheck")))
        return;
    QTimer::singleShot(0, &organizer,
                       [target = QPointer<OrganizerModel>(&organizer)] { run(target); });
}

} // namespace ShelfLiveCheck
