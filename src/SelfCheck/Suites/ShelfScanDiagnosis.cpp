// The Shelf scan diagnosis: how the Shelf sees the bar of the desktop it runs on, as INFO
// lines for a person to compare with what the bar shows. It checks nothing, changes nothing
// and counts no failure.

#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/System.h"
#include "Platform/WindowList.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/MenuBarAllowList.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/ShelfPermissions.h"
#include "ShelfKit/Tier.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace shelfScan {
namespace {

QString flag(PermissionState state)
{
    return state == PermissionState::granted ? QStringLiteral("true") : QStringLiteral("false");
}

// An edge as a whole number, the fraction dropped; "?" for one that is not a finite number or
// does not fit a whole number.
QString edge(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= double(std::numeric_limits<qint64>::max()))
        return QStringLiteral("?");
    return QString::number(qint64(value));
}

QString appLine(const MenuBarItemScanner::AppRecord& app, double screenWidth)
{
    int onBar = 0;
    int unlabelled = 0;
    QStringList extras;
    for (const auto& extra : app.extras) {
        const QRectF& f = extra.frame;
        if (f.width() > 0 && f.left() >= 0 && f.right() <= screenWidth && f.top() < 40)
            ++onBar;
        if (!extra.labelled)
            ++unlabelled;
        QString text = edge(f.left()) + QStringLiteral("\u2026") + edge(f.right());
        if (!extra.label.isEmpty())
            text += QStringLiteral(" \"") + extra.label.left(40) + u'"';
        extras.append(text);
    }
    return QStringLiteral("app ") + app.name + QStringLiteral(" [") +
           app.bundleID.value_or(QStringLiteral("no bundle id")) + QStringLiteral("] ") +
           app.policy +
           QStringLiteral(": %1 extras, %2 on the menu bar, unlabelled %3")
               .arg(app.extras.size())
               .arg(onBar)
               .arg(unlabelled) +
           (app.skipped ? QStringLiteral(" \u2014 SKIPPED: ") + *app.skipped : QString()) +
           QStringLiteral(" at x ") + extras.join(QStringLiteral(", "));
}

} // namespace
} // namespace shelfScan

void shelfScanDiagnosis(const SelfCheckContext& context)
{
    using namespace shelfScan;
    // The bar's items arrive over the session bus after the launch: the report waits for the
    // host's first reading of them, then a moment for late properties.
    const auto items = Platform::installed().menuBarItems;
    waitUntil(3000, [items] { return !items || items->hasReadItems(); });
    settle(500);
    const bool generation27 = Platform::System::isGeneration27OrLater();
    info(QStringLiteral("accessibility ") + flag(Permission::currentState()) +
         QStringLiteral(" fullDiskAccess ") +
         (generation27 ? flag(FullDiskAccessPermission::currentState()) : QStringLiteral("n/a")));

    const MenuBarItemScanner scanner;
    auto apps = scanner.diagnosis();
    std::stable_sort(apps.begin(), apps.end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    const auto screens = Platform::screens().screens();
    double width = screens.isEmpty() ? 0 : screens.first().frame.width;
    if (const auto value = SuiteFixtures::value(QStringLiteral("shelfScanDiagnosis"),
                                                QStringLiteral("screen width")))
        width = value->toDouble();
    for (const auto& app : apps)
        info(appLine(app, width));

    const QList<DiscoveredItem> scanned = scanner.scan();
    QStringList bundles;
    for (const auto& item : scanned)
        if (!bundles.contains(item.itemID.bundleID))
            bundles.append(item.itemID.bundleID);
    std::sort(bundles.begin(), bundles.end());
    info(QStringLiteral("scanner finds %1: ").arg(scanned.size()) + CheckText::quotedList(bundles));

    const auto running = scanner.runningApps();
    QStringList dropped;
    QStringList own;
    for (const auto& item : scanned) {
        if (!running.contains(item.itemID.bundleID))
            dropped.append(item.appName + QStringLiteral(" [") + item.itemID.bundleID + u']');
        if (!OrganizerModel::isManageable(item.itemID))
            own.append(item.appName);
    }
    info(QStringLiteral("dropped by the running-app check: ") + CheckText::quotedList(dropped));
    info(QStringLiteral("not manageable (Tolvane's own): ") + CheckText::quotedList(own));

    if (context.organizer) {
        const auto& assignments = context.organizer->assignments();
        QStringList counts;
        for (const Tier tier : Tiers::allCases())
            counts.append(Tiers::rawValue(tier) +
                          QStringLiteral(": %1").arg(assignments.itemsIn(tier).size()));
        info(QStringLiteral("saved assignments: %1 \u2014 ").arg(assignments.items.size()) +
             counts.join(QStringLiteral(", ")));
    }
    // The bar-like windows of the desktop, Tolvane's own bar included: X11's windows of the dock
    // type stand where the status items' own layer does elsewhere.
    if (const auto windows = Platform::windowList().onScreen()) {
        std::map<QString, int> byOwner;
        int docks = 0;
        for (const auto& window : *windows) {
            if (!window.isDock)
                continue;
            ++docks;
            ++byOwner[window.owner.isEmpty() ? QStringLiteral("?") : window.owner];
        }
        QStringList pairs;
        for (const auto& [owner, count] : byOwner)
            pairs.append(QStringLiteral("(key: \"%1\", value: %2)").arg(owner).arg(count));
        info(QStringLiteral("on-screen status-item windows (layer 25): %1 \u2014 ").arg(docks) +
             u'[' + pairs.join(QStringLiteral(", ")) + u']');
    }

    if (!generation27)
        return;
    const auto entries = MenuBarAllowList::allEntries();
    if (!entries) {
        info(QStringLiteral("Allow-in-Menu-Bar list: not readable"));
        return;
    }
    QStringList off;
    QSet<QString> listed;
    for (const auto& entry : *entries) {
        if (entry.allowed == false)
            off.append(entry.bundleID);
        listed.insert(entry.bundleID);
    }
    std::sort(off.begin(), off.end());
    info(QStringLiteral("Allow-in-Menu-Bar list: %1 apps; off: ").arg(entries->size()) +
         CheckText::quotedList(off));
    for (const auto& item : scanned)
        listed.remove(item.itemID.bundleID);
    QStringList missing(listed.begin(), listed.end());
    std::sort(missing.begin(), missing.end());
    info(QStringLiteral("listed by macOS but not found by Shelf: ") +
         CheckText::quotedList(missing));
}

} // namespace FloatingCalculatorSelfTest
